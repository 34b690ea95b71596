// Picture effect "Adjust_rgb": adds a colour, alpha kept.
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

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    return vec4(c.rgb + vec3(r, g, b), c.a);
}
