#version 440
// The bloom behind the lit mark: a disc filled with a radial gradient from its centre, white at
// 0.45 x strength, then 0xFF7FA6 at 0.2 x strength at 45 % of the radius, clear at the rim.
// It adds light to what is under it: the colour goes out premultiplied with an alpha of 0, so
// the scene's premultiplied blending (one, one minus source alpha) becomes a plain sum.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float strength;
};

void main()
{
    float r = length(qt_TexCoord0 - vec2(0.5)) * 2.0;
    vec4 inner = vec4(1.0, 1.0, 1.0, 0.45);
    vec4 middle = vec4(1.0, 0.498, 0.651, 0.2);
    vec4 outer = vec4(1.0, 0.498, 0.651, 0.0);
    vec4 c = r < 0.45 ? mix(inner, middle, r / 0.45) : mix(middle, outer, clamp((r - 0.45) / 0.55, 0.0, 1.0));
    float a = r >= 1.0 ? 0.0 : c.a * strength * qt_Opacity;
    fragColor = vec4(c.rgb * a, 0.0);
}
