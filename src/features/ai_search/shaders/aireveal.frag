#version 440
// The AI search page inside the growing disc (centre, radius), with the wavefront on its edge:
// a soft band of the halo cycle (intensity k, turning with progress) and a crisp 2 px ring.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    vec2 centre;
    float radius;
    float progress;
    float strength;
    vec4 h0; vec4 h1; vec4 h2; vec4 h3; vec4 h4; vec4 h5; vec4 h6; vec4 h7;
};
layout(binding = 1) uniform sampler2D source;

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
    vec2 p = qt_TexCoord0 * size;
    vec2 v = p - centre;
    float d = length(v);
    float inside = clamp(radius - d + 0.5, 0.0, 1.0);
    vec4 colour = texture(source, qt_TexCoord0) * inside;
    if (strength > 0.01) {
        float turn = fract(atan(v.y, v.x) / 6.2831853);
        // the band: opacity 0, 0.35k, k, 0.35k, 0 at -36, -18, 0, 18, 36 px from the edge
        float k = 0.5 * strength;
        float o = abs(d - radius);
        float band = o < 18.0 ? mix(k, 0.35 * k, o / 18.0) : mix(0.35 * k, 0.0, clamp((o - 18.0) / 18.0, 0.0, 1.0));
        colour = vec4(halo(turn - progress), 1.0) * band + colour * (1.0 - band);
        float ring = clamp(1.5 - abs(d - radius), 0.0, 1.0) * 0.9 * strength;
        colour = vec4(halo(turn - progress), 1.0) * ring + colour * (1.0 - ring);
    }
    fragColor = colour * qt_Opacity;
}
