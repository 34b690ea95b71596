// Picture effect "Mosaic": cells of ph by pv inside a rectangle show their centre.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float left;
uniform float bottom;
uniform float width;
uniform float height;
uniform float ph;
uniform float pv;

vec4 psMain()
{
    vec2 t = v_Tex;
    if (t.x > left && t.x < left + width && t.y > bottom && t.y < bottom + height && ph > 0.0 && pv > 0.0) {
        vec2 cell = vec2(ph, pv);
        return texture(g_Tex, (floor(t / cell) + 0.5) * cell);
    }
    return texture(g_Tex, t);
}
