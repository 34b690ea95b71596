// Picture effect "Cross": a cross opening from the centre lines.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float progress;
uniform bool effectIn;

vec4 psMain()
{
    bool inside = abs(v_Tex.x - 0.5) < progress / 2.0 || abs(v_Tex.y - 0.5) < progress / 2.0;
    bool show = inside ? effectIn : !effectIn;
    return show ? texture(g_Tex, v_Tex) : vec4(0.0);
}
