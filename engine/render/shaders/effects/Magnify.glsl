// Picture effect "Magnify": a magnifying glass with a feathered rim.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float size;
uniform float mag;
uniform float centerx;
uniform float centery;
uniform float featheramount;

vec4 psMain()
{
    float ratio = g_Wide / g_Long;
    vec2 centre = vec2(centerx, centery);
    vec4 src = texture(g_Tex, v_Tex);
    vec2 p = v_Tex - centre;
    float dis = sqrt(p.x * p.x + p.y * p.y * ratio * ratio);
    if (dis < size) {
        vec4 m = texture(g_Tex, centre + p / mag);
        if (dis > size - featheramount && featheramount > 0.0) {
            float a = 1.0 - (dis - (size - featheramount)) / featheramount;
            m = vec4(mix(src.rgb, m.rgb, a), src.a);
        }
        return m;
    }
    return src;
}
