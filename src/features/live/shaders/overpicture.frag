#version 440
layout(location = 0) in vec2 vUv;
layout(location = 1) in vec2 vOverUv;
layout(location = 2) in vec4 vColor;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D tex;
layout(binding = 2) uniform sampler2D overTex;
// the tinted picture over the plain one, both premultiplied, as two blended draws would give
void main()
{
    vec4 under = texture(tex, vUv);
    vec4 over = texture(overTex, vOverUv) * vColor;
    fragColor = (over + under * (1.0 - over.a)) * qt_Opacity;
}
