// Picture effect "Wave": the picture swinging along (x, y) with the clock.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform int clock;
uniform int period;
uniform float x;
uniform float y;

vec4 psMain()
{
    float phi = period > 0 ? float(abs(clock) % period) * 2.0 * 3.1415926 / float(period) : 0.0;
    vec2 t = v_Tex + sin(phi) * vec2(x, y);
    if (t.x < 0.0 || t.x > 1.0 || t.y < 0.0 || t.y > 1.0)
        return vec4(0.0);
    return texture(g_Tex, t);
}
