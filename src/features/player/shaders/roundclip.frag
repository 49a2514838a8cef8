#version 440
// Cuts the source to a rectangle with rounded corners of radius (pixels), antialiased over
// one pixel; size is the item's size in pixels.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float radius;
};
layout(binding = 1) uniform sampler2D source;
void main()
{
    vec2 p = qt_TexCoord0 * size;
    vec2 inner = clamp(p, vec2(radius), size - vec2(radius));
    float d = length(p - inner) - radius;
    float a = clamp(0.5 - d, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * a * qt_Opacity;
}
