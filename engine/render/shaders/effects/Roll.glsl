// Picture effect "Roll": the picture rolled sideways or upwards, wrapping round.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform int rollWay;
uniform float offset;

vec4 psMain()
{
    vec2 t = v_Tex;
    if (rollWay == 1) {
        t.x += offset;
        if (t.x > 1.0)
            t.x -= 1.0;
    } else if (rollWay == 2) {
        t.y += offset;
        if (t.y > 1.0)
            t.y -= 1.0;
    }
    return texture(g_Tex, t);
}
