#version 440
// A scrim of one colour whose strength comes from three ramps (across, down from the top, up
// from the bottom), drawn over content as three overlays of that colour would be; below
// fadeStart it also fades the content into the background under it, the diagonal gradient of
// three stops along t = backT0 + backTu * x + backTv * y, as drawing the content through an
// alpha ramp over that background would. One pass, no copy of the content. Premultiplied.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 scrimColor;
    // across: strengths at 0, p1, p2, p3 and 1 (mirrored: read from the other side)
    float across0;
    float across1;
    float across2;
    float across3;
    float across4;
    float acrossP1;
    float acrossP2;
    float acrossP3;
    float mirrored;
    // from the top down to topEnd, strength topStrength at the top edge
    float topEnd;
    float topStrength;
    // from bottomStart down to the bottom edge, strength bottomStrength there
    float bottomStart;
    float bottomStrength;
    // 1: the fade into the background is drawn here
    float fades;
    float fadeStart;
    float fadeEndAlpha;
    vec4 back0;
    vec4 back1;
    vec4 back2;
    float backMiddle;
    float backT0;
    float backTu;
    float backTv;
};

float across(float x)
{
    if (x < acrossP1)
        return mix(across0, across1, x / max(acrossP1, 1e-6));
    if (x < acrossP2)
        return mix(across1, across2, (x - acrossP1) / max(acrossP2 - acrossP1, 1e-6));
    if (x < acrossP3)
        return mix(across2, across3, (x - acrossP2) / max(acrossP3 - acrossP2, 1e-6));
    return mix(across3, across4, (x - acrossP3) / max(1.0 - acrossP3, 1e-6));
}

void main()
{
    vec2 p = qt_TexCoord0;
    float h = across(mirrored > 0.5 ? 1.0 - p.x : p.x);
    float t = p.y < topEnd ? topStrength * (1.0 - p.y / topEnd) : 0.0;
    float b = p.y > bottomStart ? bottomStrength * (p.y - bottomStart) / (1.0 - bottomStart) : 0.0;
    float a = 1.0 - (1.0 - h) * (1.0 - t) * (1.0 - b);
    vec4 scrim = vec4(scrimColor.rgb * a, a);
    if (fades < 0.5 || p.y <= fadeStart) {
        fragColor = scrim * qt_Opacity;
        return;
    }
    // content c under the scrim s over the background g, through alpha f:
    // f * (s + (1 - s.a) c) + (1 - f * (s.a + (1 - s.a) c.a)) g, drawn over (c over g)
    float f = mix(1.0, fadeEndAlpha, (p.y - fadeStart) / (1.0 - fadeStart));
    float bt = clamp(backT0 + backTu * p.x + backTv * p.y, 0.0, 1.0);
    vec3 g = bt < backMiddle ? mix(back0.rgb, back1.rgb, bt / max(backMiddle, 1e-6))
                             : mix(back1.rgb, back2.rgb, (bt - backMiddle) / max(1.0 - backMiddle, 1e-6));
    fragColor = vec4(f * scrim.rgb + (1.0 - f) * g, 1.0 - f * (1.0 - a)) * qt_Opacity;
}
