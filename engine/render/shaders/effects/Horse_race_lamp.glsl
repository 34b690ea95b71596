// Picture effect "Horse_race_lamp": a marquee border whose colours run along the edge.
//
//! technique main fixed psMain

uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform sampler2D coverImage;
uniform float borderwidth;
uniform float offset;

vec4 psMain()
{
    float w = g_Long;
    float h = g_Wide;
    float b = borderwidth;
    float x = v_Tex.x * w;
    float y = v_Tex.y * h;
    bool left = x < b;
    bool right = x > w - b;
    bool top = y < b;
    bool bottom = y > h - b;
    if (!(left || right || top || bottom))
        return texture(g_Tex, v_Tex);
    float iw = w - 2.0 * b;
    float ih = h - 2.0 * b;
    float perimeter = 2.0 * iw + 2.0 * ih;
    float pos;
    if (top && left)
        pos = 0.0;
    else if (top && right)
        pos = iw;
    else if (bottom && right)
        pos = iw + ih;
    else if (bottom && left)
        pos = 2.0 * iw + ih;
    else if (top)
        pos = x - b;
    else if (right)
        pos = iw + y - b;
    else if (bottom)
        pos = iw + ih + (w - x) - b;
    else
        pos = 2.0 * iw + ih + (h - y) - b;
    float u = perimeter > 0.0 ? pos / perimeter + offset : offset;
    if (u > 1.0)
        u -= 1.0;
    else if (u < 0.0)
        u += 1.0;
    return texture(coverImage, vec2(u, 0.5));
}
