#version 440
// The hub's fabric: a cloth of slow crossing folds in the tint, the upper colour at the top
// turning to the lower one by tintDepth and to the page's base colour by the fabric's height.
// Lengths are in render pixels; the seven phases move the folds.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 renderSize;
    float phase0;
    float phase1;
    float phase2;
    float phase3;
    float phase4;
    float phase5;
    float phase6;
    float reserved;
    vec4 upper;
    vec4 lower;
    vec4 base;
    float extent;
    float tintDepth;
    float meshFadeStart;
    float fabricHeight;
    float sheen;
    float depthGain;
};

void main()
{
    vec2 p = qt_TexCoord0 * renderSize;
    vec2 q = p / max(extent, 1.0);
    // the cloth's height field: a few long waves across each other, bent by the slowest
    float bend = sin(q.y * 0.9 + phase6 * 0.2) * 0.35;
    float h = 0.50 * sin(q.x * 1.9 + q.y * 0.6 + phase0 + bend)
            + 0.34 * sin(q.x * -1.2 + q.y * 1.7 + phase1)
            + 0.22 * sin(q.x * 3.1 - q.y * 0.5 + phase2)
            + 0.16 * sin(length(q - vec2(1.4, -0.2)) * 3.6 + phase3)
            + 0.10 * sin(q.x * 5.3 + q.y * 2.2 + phase4);
    // light falls along the folds' slope
    float slope = cos(q.x * 1.9 + q.y * 0.6 + phase0 + bend) * 0.5 + cos(q.x * 3.1 - q.y * 0.5 + phase5) * 0.25;
    float t = clamp(p.y / max(tintDepth, 1.0), 0.0, 1.0);
    vec3 tint = mix(upper.rgb, lower.rgb, t);
    float lit = 1.0 + (h * 0.10 + slope * 0.08) * depthGain;
    vec3 cloth = clamp(tint * lit + vec3(max(slope, 0.0) * 0.05 * sheen), 0.0, 1.0);
    // into the page's colour below the tint
    float toBase = smoothstep(tintDepth * 0.6, max(fabricHeight, tintDepth + 1.0), p.y);
    vec3 col = mix(cloth, base.rgb, toBase);
    fragColor = vec4(col, 1.0) * qt_Opacity;
}
