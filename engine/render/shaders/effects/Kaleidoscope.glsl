// Picture effect "Kaleidoscope": mirrored sectors about a centre.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float centerx;
uniform float centery;
uniform float angleIn;
uniform float offsetAngle;

const float KALEIDOSCOPE_PI = 3.1415;

vec4 psMain()
{
    float ratio = g_Wide / g_Long;
    int n = int(720.0 / (angleIn + 0.1));
    if (n < 1)
        n = 1;
    float w = KALEIDOSCOPE_PI / float(n);
    vec2 centre = vec2(centerx, centery * ratio);
    vec2 p = vec2(v_Tex.x, v_Tex.y * ratio) - centre;
    float d = length(p);
    float offset = offsetAngle * KALEIDOSCOPE_PI / 180.0;
    float a = atan(p.y, p.x) - offset;
    a = mod(a, 2.0 * KALEIDOSCOPE_PI);
    int m = int(ceil(a / w)) - 1;
    a -= float(m) * w;
    if ((abs(m) % 2) != 0)
        a = w - a;
    a += offset;
    vec2 q = centre + d * vec2(cos(a), sin(a));
    return texture(g_Tex, vec2(q.x, q.y / ratio));
}
