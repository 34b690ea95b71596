// Picture effect "Offset": the picture blended with a shifted, wrapped copy.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float offx;
uniform float offy;
uniform float blend;

float offsetWrap(float v)
{
    if (v < 0.0)
        return v + 1.0;
    if (v > 1.0)
        return v - 1.0;
    return v;
}

vec4 psMain()
{
    vec4 src = texture(g_Tex, v_Tex);
    vec2 p = v_Tex - vec2(offx, offy);
    vec4 shifted = texture(g_Tex, vec2(offsetWrap(p.x), offsetWrap(p.y)));
    return blend * src + (1.0 - blend) * shifted;
}
