// Picture effect "Wheel": a clock-hand wipe about the centre.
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
    vec2 d = v_Tex - vec2(0.5);
    float a = degrees(atan(d.y, d.x));
    if (a < 0.0)
        a += 360.0;
    float limit = progress * 360.0;
    bool show = effectIn ? a < limit : a > limit;
    return show ? texture(g_Tex, v_Tex) : vec4(0.0);
}
