// Picture effect "Mirror": the picture mirrored across either axis.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform bool bx;
uniform bool by;

vec4 psMain()
{
    vec2 t = v_Tex;
    if (bx)
        t.x = 1.0 - t.x;
    if (by)
        t.y = 1.0 - t.y;
    return texture(g_Tex, t);
}
