#version 440
// as the halo over a tile's picture (haloring.frag), drawn alone
layout(location = 0) in vec2 vLocal;
layout(location = 1) in vec4 vShape;
layout(location = 2) in vec4 vColor;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
void main()
{
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    fragColor = vColor * (vShape.w * clamp(0.5 - outside, 0.0, 1.0)) * qt_Opacity;
}
