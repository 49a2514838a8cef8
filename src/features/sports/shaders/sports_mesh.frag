#version 440
// The fine dot mesh over the fabric: dots every pitch across and every half pitch down, every
// other row shifted by half a pitch, fading out from fadeStart to the fabric's height.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 areaSize;
    float pitch;
    float dotRadius;
    float fadeStart;
    float fabricHeight;
    vec4 dotColor;
};

void main()
{
    vec2 p = qt_TexCoord0 * areaSize;
    float rowStep = pitch * 0.5;
    float row = floor(p.y / rowStep + 0.5);
    float shift = mod(row, 2.0) * pitch * 0.5;
    vec2 centre = vec2(floor((p.x - shift) / pitch + 0.5) * pitch + shift, row * rowStep);
    float d = distance(p, centre);
    float dotAlpha = 1.0 - smoothstep(dotRadius - 0.5, dotRadius + 0.5, d);
    float strength = p.y <= fadeStart ? 1.0 : clamp(1.0 - (p.y - fadeStart) / max(fabricHeight - fadeStart, 1.0), 0.0, 1.0);
    float a = dotAlpha * strength * dotColor.a;
    fragColor = vec4(dotColor.rgb * a, a) * qt_Opacity;
}
