#version 440
layout(location = 0) in vec4 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
layout(location = 3) in vec4 shape;
layout(location = 4) in vec4 color;
layout(location = 0) out vec2 vUv;
layout(location = 1) out vec2 vLocal;
layout(location = 2) out vec4 vShape;
layout(location = 3) out vec4 vColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
};
void main()
{
    vUv = uv;
    vLocal = local;
    vShape = shape;
    vColor = color;
    gl_Position = qt_Matrix * pos;
}
