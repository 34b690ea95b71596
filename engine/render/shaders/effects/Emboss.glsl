// Picture effect "Emboss": relief from the differences of the neighbours.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;

vec4 embossSample(vec2 o)
{
    return texture(g_Tex, v_Tex + o);
}

vec4 psMain()
{
    float dx = 1.0 / g_Long;
    float dy = 1.0 / g_Wide;
    vec4 s = -embossSample(vec2(-dx, -dy)) - embossSample(vec2(0.0, -dy)) - embossSample(vec2(-dx, 0.0))
             + embossSample(vec2(dx, 0.0)) + embossSample(vec2(0.0, dy)) + embossSample(vec2(dx, dy));
    float v = (s.r + s.g + s.b) / 3.0 + 0.5;
    return vec4(v, v, v, texture(g_Tex, v_Tex).a);
}
