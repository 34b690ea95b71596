// Picture effect "Border": a coloured frame of the given width.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float border;
uniform float color_r;
uniform float color_g;
uniform float color_b;
uniform float color_a;

vec4 psMain()
{
    float ratio = g_Wide / g_Long;
    float y = v_Tex.y * ratio;
    if (v_Tex.x < border || v_Tex.x > 1.0 - border || y < border || y > ratio - border)
        return vec4(color_r, color_g, color_b, color_a);
    return texture(g_Tex, v_Tex);
}
