// Picture effect "Shadow": a soft drop shadow; the picture and its shadow are fitted into the output.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float r;
uniform float g;
uniform float b;
uniform float a;
uniform float size;
uniform int gram;
uniform int angle;
uniform int distance;

vec4 psMain()
{
    float w = g_Long;
    float h = g_Wide;
    float sw = w * size;
    float sh = h * size;
    float rad = float(angle) * 3.1415926 / 180.0;
    vec2 offset = vec2(float(distance) * cos(rad), float(distance) * sin(rad));
    vec2 sc = vec2(w, h) * 0.5 + offset;
    vec2 s0 = sc - vec2(sw, sh) * 0.5;
    vec2 s1 = sc + vec2(sw, sh) * 0.5;
    vec2 u0 = min(vec2(0.0), s0);
    vec2 u1 = max(vec2(w, h), s1);
    vec2 us = u1 - u0;
    vec2 uc = (u0 + u1) * 0.5;
    // Widen or heighten the union about its centre to the picture's aspect
    if (us.x * h < us.y * w)
        us.x = us.y * w / h;
    else
        us.y = us.x * h / w;
    u0 = uc - us * 0.5;
    vec2 p = v_Tex * us + u0;
    if (p.x >= 0.0 && p.x < w && p.y >= 0.0 && p.y < h)
        return texture(g_Tex, p / vec2(w, h));
    if (p.x >= s0.x && p.x < s1.x && p.y >= s0.y && p.y < s1.y) {
        float soft = gram > 0 ? float(gram) : 1.0;
        float ax = min(1.0, (sw * 0.5 - abs(sc.x - p.x)) / soft);
        float ay = min(1.0, (sh * 0.5 - abs(sc.y - p.y)) / soft);
        return vec4(r, g, b, ax * ay * a);
    }
    return vec4(r, g, b, 0.0);
}
