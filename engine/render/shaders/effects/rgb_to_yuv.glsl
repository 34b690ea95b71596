// Picture effect "rgb_to_yuv": packs the picture as an I420 byte stream, four bytes per output texel.
//
//! technique main fixed psMain
//! sampler g_Tex point
uniform sampler2D g_Tex;
uniform float g_Long;
uniform float g_Wide;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform int g_Width;
uniform int g_Height;

vec3 rgbToYuvForward(vec3 c)
{
    return vec3(0.299 * c.r + 0.587 * c.g + 0.114 * c.b,
                -0.147 * c.r - 0.289 * c.g + 0.436 * c.b + 0.5,
                0.615 * c.r - 0.515 * c.g - 0.100 * c.b + 0.5);
}

vec3 rgbToYuvPixel(int px, int py)
{
    vec2 t = (vec2(float(px), float(py)) + 0.5) / vec2(float(g_Width), float(g_Height));
    return rgbToYuvForward(texture(g_Tex, t).rgb);
}

// Byte n of the stream: Y plane, then the U and V planes of every second pixel.
float rgbToYuvByte(int n)
{
    int w = g_Width;
    int h = g_Height;
    int ySize = w * h;
    int cw = w / 2;
    int cSize = cw * (h / 2);
    if (n < ySize)
        return rgbToYuvPixel(n % w, n / w).x;
    n -= ySize;
    if (n < cSize && cw > 0)
        return rgbToYuvPixel(2 * (n % cw), 2 * (n / cw)).y;
    n -= cSize;
    if (n < cSize && cw > 0)
        return rgbToYuvPixel(2 * (n % cw), 2 * (n / cw)).z;
    return 0.0;
}

vec4 psMain()
{
    if (g_Width <= 0 || g_Height <= 0)
        return vec4(0.0);
    int ox = int(floor(v_Tex.x * float(g_Width)));
    int oy = int(floor(v_Tex.y * float(g_Height)));
    int n = 4 * (oy * g_Width + ox);
    // Stored like B, G, R, A surface bytes: byte 0 is blue
    return vec4(rgbToYuvByte(n + 2), rgbToYuvByte(n + 1), rgbToYuvByte(n), rgbToYuvByte(n + 3));
}
