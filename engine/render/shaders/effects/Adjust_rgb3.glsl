// Picture effect "Adjust_rgb3": the pixel's brightness with the chroma of a colour.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float r;
uniform float g;
uniform float b;

vec4 psMain()
{
    vec4 c = texture(g_Tex, v_Tex);
    float y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    float u = -0.147 * r - 0.289 * g + 0.436 * b;
    float v = 0.615 * r - 0.515 * g - 0.100 * b;
    return vec4(y + 1.140 * v, y - 0.395 * u - 0.581 * v, y + 2.032 * u, c.a);
}
