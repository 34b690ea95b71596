// Picture effect "ScrollText": a long text line folded into rows, scrolled and aligned.
//
//! technique main fixed psMain
//! sampler g_Tex point
uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform vec4 dstTexBackColor;
uniform float srcTexPerHeight;
uniform float srcTexTotalWidth;
uniform float dstTexPerHeight;
uniform float dstTexTotalWidth;
uniform int horAlignment;
uniform int verAlignment;
uniform float periodLength;
uniform int scrollType;
uniform int offset;

int scrollWrap(int v, int period)
{
    if (period <= 0)
        return v;
    // Integer remainders of negative numbers are undefined in GLSL
    return int(mod(float(v), float(period)));
}

vec4 psMain()
{
    int srcTotal = int(srcTexTotalWidth);
    int srcPer = int(srcTexPerHeight);
    int dstTotal = int(dstTexTotalWidth);
    int dstPer = int(dstTexPerHeight);
    int hor = srcTotal > dstTotal ? 1 : horAlignment;
    int ver = srcPer > dstPer ? 1 : verAlignment;
    int offsetX = 0;
    if (scrollType == 1)
        offsetX = offset;
    else if (scrollType == 2)
        offsetX = -offset;
    else if (dstTotal > srcTotal)
        offsetX = hor == 2 ? (dstTotal - srcTotal) / 2 : (hor == 3 ? dstTotal - srcTotal : 0);
    int offsetY = 0;
    if (scrollType == 3)
        offsetY = offset;
    else if (scrollType == 4)
        offsetY = -offset;
    else if (dstPer > srcPer)
        offsetY = ver == 2 ? (dstPer - srcPer) / 2 : (ver == 3 ? dstPer - srcPer : 0);
    int dx = int(floor(g_Long * v_Tex.x));
    int dy = int(floor(g_Wide * v_Tex.y));
    if (dstPer > 0 && dy >= dstPer) {
        dx += (dy / dstPer) * int(g_Long);
        dy = dy % dstPer;
    }
    if (dx >= dstTotal)
        return dstTexBackColor;
    int sx = dx - offsetX;
    int sy = dy - offsetY;
    int period = int(periodLength);
    if (scrollType == 1 || scrollType == 2)
        sx = scrollWrap(sx, period);
    else if (scrollType == 3 || scrollType == 4)
        sy = scrollWrap(sy, period);
    if (sx < 0 || sx > srcTotal - 1 || sy < 0 || sy > srcPer - 1)
        return dstTexBackColor;
    int srcW = max(int(g_TexWidth), 1);
    ivec2 p = ivec2(sx % srcW, (sx / srcW) * srcPer + sy);
    ivec2 size = textureSize(g_Tex, 0);
    if (p.x >= size.x || p.y >= size.y)
        return dstTexBackColor;
    return texelFetch(g_Tex, p, 0);
}
