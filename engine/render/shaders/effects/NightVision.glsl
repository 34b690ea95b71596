// Picture effect "NightVision": green brightness only.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    return vec4(0.0, 0.375 * c.r + 0.5 * c.g + 0.125 * c.b, 0.0, c.a);
}
