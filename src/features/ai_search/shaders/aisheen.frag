#version 440
// Text (the source's alpha) coloured by the pastel palette repeating across the box, one period
// per box width, slid by phase s (twice per loop).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float s;
    vec4 p0; vec4 p1; vec4 p2; vec4 p3; vec4 p4; vec4 p5;
};
layout(binding = 1) uniform sampler2D source;

vec3 pastel(float x)
{
    float u = fract(x) * 5.0;
    float i = clamp(floor(u), 0.0, 4.0);
    float f = u - i;
    vec4 a = p0, b = p1;
    if (i == 1.0) { a = p1; b = p2; }
    else if (i == 2.0) { a = p2; b = p3; }
    else if (i == 3.0) { a = p3; b = p4; }
    else if (i == 4.0) { a = p4; b = p5; }
    return mix(a, b, f).rgb;
}

void main()
{
    float alignment = 2.0 * qt_TexCoord0.x - 1.0;
    float a = texture(source, qt_TexCoord0).a;
    fragColor = vec4(pastel((alignment - (4.0 * s - 3.0)) / 2.0), 1.0) * a * qt_Opacity;
}
