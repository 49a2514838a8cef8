#version 440
// One pass of a separable Gaussian blur: texelStep is one texel along the pass's axis.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep;
    float sigma;
};
layout(binding = 1) uniform sampler2D source;
void main()
{
    float s = max(sigma, 0.5);
    int radius = int(min(ceil(2.5 * s), 24.0));
    vec4 sum = texture(source, qt_TexCoord0);
    float total = 1.0;
    for (int i = 1; i <= 24; ++i) {
        if (i > radius)
            break;
        float w = exp(-float(i * i) / (2.0 * s * s));
        sum += (texture(source, qt_TexCoord0 + texelStep * float(i)) + texture(source, qt_TexCoord0 - texelStep * float(i))) * w;
        total += 2.0 * w;
    }
    fragColor = sum / total * qt_Opacity;
}
