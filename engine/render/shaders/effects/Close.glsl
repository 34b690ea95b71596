// Picture effect "Close": two halves closing on the centre line.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float progress;
uniform bool effectIn;
uniform int effectType;

vec4 psMain()
{
    float r = effectType == 1 ? abs(v_Tex.x - 0.5) / 0.5 : abs(v_Tex.y - 0.5) / 0.5;
    bool show = r < progress ? effectIn : !effectIn;
    return show ? texture(g_Tex, v_Tex) : vec4(0.0);
}
