// Picture effect "Invert": the colour's complement, alpha kept.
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
    return vec4(1.0 - c.rgb, c.a);
}
