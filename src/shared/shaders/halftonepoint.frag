#version 440
layout(location = 0) in vec4 vColor;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float pixelsPerUnit;
    float halo;
};
void main()
{
    // the sprites' radial ramps: the dot opaque to 0.72 of its radius, the halo 1 at the
    // centre, 0.4 at 0.3 and 0 at the edge
    float r = length(gl_PointCoord * 2.0 - 1.0);
    float dot = clamp((1.0 - r) / 0.28, 0.0, 1.0);
    float glow = r < 0.3 ? mix(1.0, 0.4, r / 0.3) : max(0.0, mix(0.4, 0.0, (r - 0.3) / 0.7));
    fragColor = vColor * mix(dot, glow, halo);
}
