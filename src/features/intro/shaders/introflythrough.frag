#version 440
// The intro's cover during the fly-through: black with a soft hole of radius holeR opening onto
// the app (its edge tinted by the rim colours at 0.3), the mark's shape cut out of the black
// inside a growing disc of radius windowR, and the mark itself outside that disc with a strong
// rim (0.9) on the disc's edge. cover fades the whole.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 viewSize;
    vec2 center;
    vec4 markRect; // x, y, width, height in view pixels
    vec4 markColor;
    float windowR;
    float holeR;
    float full;
};
layout(binding = 1) uniform sampler2D markShape;

// the opening's core sprite: opaque to 58 % of its radius, clear from 80 %
float core(float r)
{
    return 1.0 - clamp((r - 0.58) / 0.22, 0.0, 1.0);
}

// the opening's rim sprite, straight colour and alpha
vec4 rim(float r)
{
    if (r <= 0.58 || r >= 1.0)
        return vec4(0.0);
    vec4 a = vec4(0.447, 0.776, 1.0, 0.0);
    vec4 b = vec4(0.447, 0.776, 1.0, 1.0);
    vec4 c = vec4(0.843, 0.514, 1.0, 1.0);
    vec4 d = vec4(1.0, 0.498, 0.651, 1.0);
    vec4 e = vec4(1.0, 0.698, 0.478, 0.0);
    if (r < 0.66) return mix(a, b, (r - 0.58) / 0.08);
    if (r < 0.76) return mix(b, c, (r - 0.66) / 0.10);
    if (r < 0.86) return mix(c, d, (r - 0.76) / 0.10);
    return mix(d, e, (r - 0.86) / 0.14);
}

void main()
{
    vec2 p = qt_TexCoord0 * viewSize;
    float dist = distance(p, center);

    // the black, opening onto the app
    vec3 black = vec3(0.0);
    float blackA = 1.0;
    if (holeR > 0.0) {
        float r = dist / holeR;
        vec4 tint = rim(r);
        black = mix(black, tint.rgb, tint.a * 0.3);
        blackA *= 1.0 - core(r);
    }

    vec2 uv = (p - markRect.xy) / markRect.zw;
    float inside = step(0.0, uv.x) * step(uv.x, 1.0) * step(0.0, uv.y) * step(uv.y, 1.0);
    float m = inside * texture(markShape, clamp(uv, 0.0, 1.0)).a;
    float windowCore = windowR > 0.0 ? core(dist / windowR) : 0.0;
    // the mark's shape inside the disc lets the app through
    blackA *= 1.0 - m * windowCore;

    // the mark itself, with the disc cut out of it and a rim on the disc's edge
    vec3 mark = markColor.rgb;
    float markA = 0.0;
    if (windowR < full) {
        if (windowR > 0.0) {
            vec4 tint = rim(dist / windowR);
            mark = mix(mark, tint.rgb, tint.a * 0.9);
        }
        markA = m * (1.0 - windowCore);
    }
    vec4 outColor = vec4(mark * markA, markA) + vec4(black * blackA, blackA) * (1.0 - markA);
    fragColor = outColor * qt_Opacity;
}
