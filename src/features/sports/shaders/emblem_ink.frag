#version 440
// An emblem in one ink colour, its shape kept: dark strokes become the ink, white and light areas
// clear (alpha 1.6 × the emblem's alpha less its Rec. 709 luminance).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 ink;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 c = texture(source, qt_TexCoord0);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float a = clamp(1.6 * (c.a - dot(rgb, vec3(0.2126, 0.7152, 0.0722))), 0.0, 1.0) * ink.a;
    fragColor = vec4(ink.rgb * a, a) * qt_Opacity;
}
