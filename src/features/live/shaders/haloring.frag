#version 440
layout(location = 0) in vec2 vUv;
// the point from the halo's centre; the halo's half size, its corners' radius and its alpha here
layout(location = 1) in vec2 vLocal;
layout(location = 2) in vec4 vShape;
// the halo's tint, premultiplied
layout(location = 3) in vec4 vColor;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
layout(binding = 1) uniform sampler2D tex;
// The tinted halo over the picture, as a blended rounded rectangle with its half-pixel smoothed
// edge would give: its outline worked out here costs a software renderer less than a second
// texture read
void main()
{
    vec4 under = texture(tex, vUv);
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    vec4 over = vColor * (vShape.w * clamp(0.5 - outside, 0.0, 1.0));
    fragColor = (over + under * (1.0 - over.a)) * qt_Opacity;
}
