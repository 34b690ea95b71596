// Picture effect "Blinds": ten slats opening together.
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
    float s = effectType == 1 ? mod(v_Tex.x * 100.0, 10.0) / 10.0 : mod(v_Tex.y * 100.0, 10.0) / 10.0;
    bool show = s < progress ? effectIn : !effectIn;
    return show ? texture(g_Tex, v_Tex) : vec4(0.0);
}
