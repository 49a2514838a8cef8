#version 440
// The glint over the mark: a 48-unit band 20 degrees below the horizontal, centred on band
// (in mark units along its direction), coloured blue, violet, pink, orange and fading at both
// ends, drawn only where the mark itself is (its alpha).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 markSize;   // the item's size in mark units
    vec2 markOrigin; // the mark unit at the item's top-left corner
    float band;
};
layout(binding = 1) uniform sampler2D source;

vec4 stop(vec3 rgb, float a) { return vec4(rgb, a); }

void main()
{
    vec2 p = markOrigin + qt_TexCoord0 * markSize;
    float g = (dot(p, vec2(0.9397, 0.342)) - (band - 24.0)) / 48.0;
    if (g <= 0.0 || g >= 1.0) {
        fragColor = vec4(0.0);
        return;
    }
    vec4 c0 = stop(vec3(0.447, 0.776, 1.0), 0.0);
    vec4 c1 = stop(vec3(0.447, 0.776, 1.0), 0.702);
    vec4 c2 = stop(vec3(0.843, 0.514, 1.0), 0.851);
    vec4 c3 = stop(vec3(1.0, 0.498, 0.651), 0.902);
    vec4 c4 = stop(vec3(1.0, 0.698, 0.478), 0.851);
    vec4 c5 = stop(vec3(1.0, 0.698, 0.478), 0.0);
    vec4 c;
    if (g < 0.22) c = mix(c0, c1, g / 0.22);
    else if (g < 0.45) c = mix(c1, c2, (g - 0.22) / 0.23);
    else if (g < 0.65) c = mix(c2, c3, (g - 0.45) / 0.20);
    else if (g < 0.85) c = mix(c3, c4, (g - 0.65) / 0.20);
    else c = mix(c4, c5, (g - 0.85) / 0.15);
    float a = c.a * texture(source, qt_TexCoord0).a * qt_Opacity;
    fragColor = vec4(c.rgb * a, a);
}
