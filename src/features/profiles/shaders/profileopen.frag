#version 440
// The picker's snapshot around the opening circle of a profile open: darkened by dim, grown by
// scale about the avatar's centre, faded by pickerOpacity, with a glowing rim (accent, white
// core) of strength rim on the circle's edge. Everything inside the circle is transparent.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    vec2 center;
    float radius;
    float dim;
    float pickerOpacity;
    float scale;
    float rim;
    vec4 accent;
};
layout(binding = 1) uniform sampler2D source;

float ramp(float x, float a, float b)
{
    return clamp((x - a) / (b - a), 0.0, 1.0);
}

void main()
{
    vec2 p = qt_TexCoord0 * size;
    float d = distance(p, center);
    vec2 sp = center + (p - center) / scale;
    vec4 c = texture(source, sp / size);
    c.rgb = mix(c.rgb, vec3(0.0), dim);
    float outside = smoothstep(radius - 0.75, radius + 0.75, d);
    vec4 picker = c * pickerOpacity * outside;

    float t = d - radius;
    float a = 0.0;
    vec3 col = accent.rgb;
    if (t > -10.0 && t < -0.8) {
        a = 0.4 * rim * ramp(t, -10.0, -0.8);
    } else if (t >= -0.8 && t < 0.8) {
        float w = 1.0 - abs(t) / 0.8;
        col = mix(accent.rgb, vec3(1.0), w);
        a = mix(0.4, 0.85, w) * rim;
    } else if (t >= 0.8 && t < 10.0) {
        a = 0.4 * rim * (1.0 - ramp(t, 0.8, 10.0));
    }
    vec4 ring = vec4(col * a, a);
    fragColor = (ring + picker * (1.0 - a)) * qt_Opacity;
}
