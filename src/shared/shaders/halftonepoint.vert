#version 440
layout(location = 0) in vec4 pos;
layout(location = 1) in float size;
layout(location = 2) in vec4 color;
layout(location = 0) out vec4 vColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float pixelsPerUnit;
    float halo;
};
void main()
{
    // a dot below a pixel is drawn one pixel wide, as faint as its area
    float side = size * pixelsPerUnit;
    float shown = max(side, 1.0);
    vColor = color * qt_Opacity * min(1.0, (side * side) / (shown * shown));
    gl_PointSize = shown;
    gl_Position = qt_Matrix * pos;
}
