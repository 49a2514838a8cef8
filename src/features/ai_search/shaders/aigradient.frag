#version 440
// The source's shape (its alpha) filled with the AI gradient from the top-left to the
// bottom-right corner through four evenly spaced colours.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 g0; vec4 g1; vec4 g2; vec4 g3;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float t = clamp((qt_TexCoord0.x + qt_TexCoord0.y) * 0.5, 0.0, 1.0) * 3.0;
    vec4 c = t < 1.0 ? mix(g0, g1, t) : t < 2.0 ? mix(g1, g2, t - 1.0) : mix(g2, g3, t - 2.0);
    fragColor = vec4(c.rgb, 1.0) * texture(source, qt_TexCoord0).a * qt_Opacity;
}
