#version 440
// The fabric drawn small (source), stretched over the area, with the fine dot mesh over it: dots
// every pitch across and every half pitch down, every other row shifted by half a pitch, fading
// out from fadeStart to the fabric's height. One pass at full resolution.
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
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 cloth = texture(source, qt_TexCoord0);
    vec2 p = qt_TexCoord0 * areaSize;
    float rowStep = pitch * 0.5;
    float row = floor(p.y / rowStep + 0.5);
    float shift = mod(row, 2.0) * pitch * 0.5;
    vec2 centre = vec2(floor((p.x - shift) / pitch + 0.5) * pitch + shift, row * rowStep);
    // a dot of about the radius, its edge a pixel wide
    float dotAlpha = clamp(dotRadius + 0.5 - distance(p, centre), 0.0, 1.0);
    float strength = p.y <= fadeStart ? 1.0 : clamp(1.0 - (p.y - fadeStart) / max(fabricHeight - fadeStart, 1.0), 0.0, 1.0);
    float a = dotAlpha * strength * dotColor.a;
    fragColor = vec4(mix(cloth.rgb, dotColor.rgb, a), 1.0) * qt_Opacity;
}
