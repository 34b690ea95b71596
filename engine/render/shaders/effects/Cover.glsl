// Picture effect "Cover": the alpha of a mask picture.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform sampler2D coverImage;
uniform bool reverse;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    float m = texture(coverImage, v_Tex).a;
    c.a *= reverse ? 1.0 - m : m;
    return c;
}
