#version 440
// The orb's arrival, in a square three orbs wide: a bloom of strength e around it and a halo
// ring leaving its edge (k from 0 to 1: wider, thinner, fainter, turning half a revolution).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float side;
    float orbRadius;
    float e;
    float k;
    vec4 bloomInner;
    vec4 bloomOuter;
    vec4 h0; vec4 h1; vec4 h2; vec4 h3; vec4 h4; vec4 h5; vec4 h6; vec4 h7;
};

vec3 halo(float x)
{
    float u = fract(x) * 7.0;
    float i = clamp(floor(u), 0.0, 6.0);
    float f = u - i;
    vec4 a = h0, b = h1;
    if (i == 1.0) { a = h1; b = h2; }
    else if (i == 2.0) { a = h2; b = h3; }
    else if (i == 3.0) { a = h3; b = h4; }
    else if (i == 4.0) { a = h4; b = h5; }
    else if (i == 5.0) { a = h5; b = h6; }
    else if (i == 6.0) { a = h6; b = h7; }
    return mix(a, b, f).rgb;
}

void main()
{
    vec2 v = (qt_TexCoord0 - 0.5) * side;
    float d = length(v);
    vec4 colour = vec4(0.0);
    if (e > 0.0) {
        float g = d / (1.9 * orbRadius);
        float a = g < 0.3 ? 0.26 * e
                : g < 0.65 ? mix(0.26 * e, 0.08 * e, (g - 0.3) / 0.35)
                : mix(0.08 * e, 0.0, clamp((g - 0.65) / 0.35, 0.0, 1.0));
        vec3 c = g < 0.65 ? mix(bloomInner.rgb, bloomOuter.rgb, clamp((g - 0.3) / 0.35, 0.0, 1.0)) : bloomOuter.rgb;
        colour = vec4(c, 1.0) * a;
    }
    if (k > 0.0 && k < 1.0) {
        float width = 2.2 * (1.0 - k) + 0.6;
        float ring = clamp(width * 0.5 + 0.5 - abs(d - orbRadius * (1.0 + 0.9 * k)), 0.0, 1.0) * 0.85 * (1.0 - k);
        float turn = fract(atan(v.y, v.x) / 6.2831853 - 0.5 * k);
        colour = vec4(halo(turn), 1.0) * ring + colour * (1.0 - ring);
    }
    fragColor = colour * qt_Opacity;
}
