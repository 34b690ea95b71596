// Picture effect "Screen_blink": a colour laid over the picture.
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

vec4 psMain()
{
    vec4 src = texture(g_Tex, v_Tex);
    vec4 c = vec4(r, g, b, a) * a + src * src.a * (1.0 - a);
    c.a = max(a, src.a);
    return c;
}
