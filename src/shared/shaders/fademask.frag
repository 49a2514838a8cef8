#version 440
// Multiplies the source by a piecewise linear alpha ramp along one axis: startAlpha at 0 rising
// to 1 at rampStart, 1 until rampEnd, then down to endAlpha at 1.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float vertical;
    float rampStart;
    float rampEnd;
    float startAlpha;
    float endAlpha;
};
layout(binding = 1) uniform sampler2D source;
void main()
{
    float t = vertical > 0.5 ? qt_TexCoord0.y : qt_TexCoord0.x;
    float a = 1.0;
    if (t < rampStart)
        a = mix(startAlpha, 1.0, rampStart > 0.0 ? t / rampStart : 1.0);
    else if (t > rampEnd)
        a = mix(1.0, endAlpha, rampEnd < 1.0 ? (t - rampEnd) / (1.0 - rampEnd) : 0.0);
    fragColor = texture(source, qt_TexCoord0) * a * qt_Opacity;
}
