// Picture effect "Clip": margins cut away or the rest stretched over the whole.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform bool stretch;
uniform float left;
uniform float right;
uniform float up;
uniform float down;

vec4 psMain()
{
    vec2 t = v_Tex;
    if (stretch)
        return texture(g_Tex, vec2(left + (1.0 - right - left) * t.x, up + (1.0 - down - up) * t.y));
    vec4 c = texture(g_Tex, t);
    if (t.x < left || t.x > 1.0 - right || t.y < up || t.y > 1.0 - down)
        c.a = 0.0;
    return c;
}
