// Picture effect "Scale_shake": the picture growing and shrinking with the clock.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform int clock;
uniform int period;
uniform float intensity;

vec4 psMain()
{
    float phi = period > 0 ? float(abs(clock) % period) * 2.0 * 3.1415926 / float(period) : 0.0;
    float m = 1.0 + sin(phi) * intensity;
    vec2 t = vec2(0.5) + (v_Tex - vec2(0.5)) / m;
    if (t.x <= 0.0 || t.x >= 1.0 || t.y <= 0.0 || t.y >= 1.0)
        return vec4(0.0);
    return texture(g_Tex, t);
}
