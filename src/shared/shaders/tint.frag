#version 440
// Paints every covered pixel of the source in one colour, keeping the source's coverage: the
// source's own colour is replaced by the tint as far as the tint is opaque.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
};
layout(binding = 1) uniform sampler2D source;
void main()
{
    vec4 pixel = texture(source, qt_TexCoord0);
    vec3 own = pixel.rgb / max(pixel.a, 0.00390625);
    vec3 tint = color.rgb / max(color.a, 0.00390625);
    fragColor = vec4(mix(own, tint, color.a) * pixel.a, pixel.a) * qt_Opacity;
}
