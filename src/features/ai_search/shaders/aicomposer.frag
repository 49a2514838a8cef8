#version 440
// The composer's pill (inside an item margin px larger on every side): its two shadows (the
// violet one growing with rimFocus), the surface, the rim that turns iridescent with rimFocus, and
// while loading the pastel glow around it, turning at phase and breathing.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    float margin;
    float radius;
    float rimFocus;
    float loading;
    float phase;
    vec4 surface;
    vec4 mono;
    vec4 focusHalo;
    vec4 p0; vec4 p1; vec4 p2; vec4 p3; vec4 p4; vec4 p5;
};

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

vec4 over(vec4 top, vec4 below)
{
    return top + below * (1.0 - top.a);
}

float erfApprox(float x)
{
    float s = sign(x);
    x = abs(x);
    float y = 1.0 - 1.0 / pow(1.0 + 0.278393 * x + 0.230389 * x * x + 0.000972 * x * x * x + 0.078108 * x * x * x * x, 4.0);
    return s * y;
}

// signed distance to the rounded rectangle of half size b and corner r around the origin
float roundedBox(vec2 p, vec2 b, float r)
{
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// a stroke of width w on the path blurred by sigma, at distance d from the path
float blurredStroke(float d, float w, float sigma)
{
    float k = 1.0 / (sigma * 1.4142136);
    return 0.5 * (erfApprox((d + w * 0.5) * k) - erfApprox((d - w * 0.5) * k));
}

void main()
{
    const float tau = 6.2831853;
    vec2 p = qt_TexCoord0 * size;
    vec2 box = size - 2.0 * margin;
    vec2 centre = size * 0.5;
    vec2 v = p - centre;
    float d = roundedBox(v, box * 0.5, radius);
    float turn = fract(atan(v.y, v.x) / tau);
    vec4 colour = vec4(0.0);

    float shadow = 0.5 * (1.0 - erfApprox(roundedBox(v - vec2(0.0, 10.0), box * 0.5, radius) / (14.36 * 1.4142136)));
    colour = over(vec4(0.0, 0.0, 0.0, 1.0) * 0.35 * shadow, colour);
    float halo = 0.5 * (1.0 - erfApprox(d / (20.13 * 1.4142136)));
    colour = over(vec4(focusHalo.rgb, 1.0) * 0.22 * rimFocus * halo, colour);

    float breath = 0.78 + 0.22 * sin(2.0 * tau * phase);
    vec3 turning = pastel(turn - phase);
    if (loading > 0.5 && d > 0.0) {
        colour = over(vec4(turning, 1.0) * clamp(0.55 * breath * blurredStroke(d, 7.0, 7.0), 0.0, 1.0), colour);
        colour = over(vec4(turning, 1.0) * clamp(0.48 * breath * blurredStroke(d, 3.0, 2.5), 0.0, 1.0), colour);
    }

    float cover = clamp(0.5 - d, 0.0, 1.0);
    float y = (p.y - margin) / box.y;
    vec4 fill = vec4(mix(surface.rgb, mono.rgb, 0.045), 1.0);
    fill = over(vec4(mono.rgb, 1.0) * 0.04 * clamp(1.0 - y / 0.6, 0.0, 1.0), fill);
    float w = 1.0 + 0.5 * rimFocus;
    float rim = clamp(0.5 - abs(d + w * 0.5) + w * 0.5, 0.0, 1.0);
    if (rimFocus < 1.0)
        fill = over(vec4(mono.rgb, 1.0) * rim * mix(0.16, 0.05, clamp(y, 0.0, 1.0)) * (1.0 - rimFocus), fill);
    if (rimFocus > 0.0)
        fill = over(vec4(pastel(turn), 1.0) * rim * 0.85 * rimFocus, fill);
    if (loading > 0.5) {
        float line = clamp(0.5 - abs(d + 0.55) + 0.55, 0.0, 1.0);
        fill = over(vec4(turning, 1.0) * line * 0.78 * breath, fill);
    }
    colour = over(fill * cover, colour);
    fragColor = colour * qt_Opacity;
}
