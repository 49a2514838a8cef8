#version 440
// The AI orb at phase t and highlight c: a dark glass ball, three halo-coloured blobs circling
// and breathing, a soft coloured glow inside the edge, a darker core, and a turning rim.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float side;
    float t;
    float c;
    vec4 base;
    vec4 core;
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

vec4 over(vec4 top, vec4 below)
{
    return top + below * (1.0 - top.a);
}

float erfApprox(float x)
{
    float s = sign(x);
    x = abs(x);
    float y = 1.0 - 1.0 / pow(1.0 + 0.278393 * x + 0.230389 * x * x + 0.000972 * x * x * x + 0.078108 * x * x * x * x, 4.0);
    return s * y;
}

void main()
{
    const float tau = 6.2831853;
    float R = side * 0.5;
    vec2 q = (qt_TexCoord0 - 0.5) * side / R; // in radii
    float rho = length(q);
    float cover = clamp((1.0 - rho) * R + 0.5, 0.0, 1.0);
    if (cover <= 0.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec4 colour = vec4(base.rgb, 1.0) * 0.62;
    vec2 blobs[3] = vec2[3](vec2(1.0, 0.0), vec2(-2.0, 0.34), vec2(1.0, 0.67));
    float strong = mix(0.62, 0.9, c);
    for (int i = 0; i < 3; ++i) {
        float theta = tau * (blobs[i].x * t + blobs[i].y);
        float dist = 0.74 + 0.1 * sin(tau * (2.0 * t + blobs[i].y));
        vec2 at = dist * vec2(cos(theta), sin(theta));
        float a = strong * max(0.0, 1.0 - length(q - at) / 0.9);
        colour = over(vec4(halo(t + blobs[i].y), 1.0) * a, colour);
    }
    float turn = fract(atan(q.y, q.x) / tau + t);
    // the rim glow: a 0.3 R stroke on the edge blurred by 0.14 R, its inner half
    float e = rho - 1.0;
    float glow = 0.5 * (erfApprox((0.15 - e) / 0.198) + erfApprox((0.15 + e) / 0.198));
    colour = over(vec4(halo(turn), 1.0) * glow * mix(0.35, 0.55, c), colour);
    float shade = 0.6 * (1.0 - clamp((rho - 0.15) / 0.63, 0.0, 1.0));
    colour = over(vec4(core.rgb, 1.0) * shade, colour);
    float w = max(0.06 * R, 1.2);
    float rim = clamp(w * 0.5 + 0.5 - abs((1.0 - rho) * R - w * 0.5), 0.0, 1.0) * (0.8 * (1.0 - c) + c);
    colour = over(vec4(halo(turn), 1.0) * rim, colour);
    fragColor = colour * cover * qt_Opacity;
}
