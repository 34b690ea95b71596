// Picture effect "Feather": soft edges.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float feather;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    if (feather <= 0.0)
        return c;
    float e = 0.5 * feather;
    float dx = 0.5 - abs(v_Tex.x - 0.5);
    float dy = 0.5 - abs(v_Tex.y - 0.5);
    c.a *= sin(min(dx / e, 1.0) * 3.1415926 / 2.0) * sin(min(dy / e, 1.0) * 3.1415926 / 2.0);
    return c;
}
