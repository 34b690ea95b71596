// Effect "main": ordinary drawing of pictures with their look, vertex-colour fills, the
// conversions of raw uploads and the projector warp grid.
//
//! technique EffectLow_3D_Tech camera psLow
//! technique EffectMiddle_3D_Tech camera psMiddle
//! technique EffectHigh_3D_Tech camera psHigh
//! technique EffectLow_2D_Tech fixed psLow
//! technique EffectMiddle_2D_Tech fixed psMiddle
//! technique EffectHigh_2D_Tech screen psHigh
//! technique VertexColor_3D_Tech camera psVertexColor
//! technique TextureColor_3D_Tech camera psTextureColor
//! technique VertexColor_2D_Tech fixed psVertexColor
//! technique TextureColor_2D_Tech fixed psTextureColor
//! technique TextureColor_Abgr_2D_Tech fixed psAbgr
//! technique TextureColor_Rgb24_2D_Tech fixed psRgb24
//! technique TextureColor_Bgr24_2D_Tech fixed psBgr24
//! technique TextureColor_Yuv444_2D_Tech fixed psYuv444
//! technique TextureColor_Projector_2D_Tech fixed psProjector
//! technique TextureColor_HapY_2D_Tech fixed psHapY
//! technique TextureColor_Yuv420_2D_Tech fixed psYuv420
//! technique TextureColor_NV12_2D_Tech fixed psNV12
//! technique TextureColor_Yuyv422_2D_Tech fixed psYuyv422
//! technique TextureColor_Uyvy422_2D_Tech fixed psUyvy422

uniform mat4 g_WVP;
uniform float g_TexWidth;
uniform float g_TexHeight;
uniform float g_LeftClip;
uniform float g_RightClip;
uniform float g_UpClip;
uniform float g_DownClip;
uniform float g_Feather;
uniform float g_CircleCorner;
uniform float g_Long;
uniform float g_Wide;
uniform float g_Contrast = 0.5;
uniform float g_Saturation = 0.5;
uniform float g_Bright = 0.5;
uniform float g_Alpha = 1.0;
uniform bool g_bEnableFileAlpha;
uniform bool g_bEnable16_235To0_255;
uniform bool g_bEnableMatte;
uniform vec4 g_MatteColor;
uniform float g_MatteRange;
uniform sampler2D g_Tex;
uniform bool g_bEnableCover;
uniform bool g_bCoverReverse;
uniform sampler2D g_CoverTex;
uniform bool g_bEnableForeColor;
uniform vec4 g_ForeColor;
uniform bool g_bEnableMap;
uniform sampler2D g_MapTex;
uniform bool g_bHorMirror;
uniform bool g_bVerMirror;
uniform bool g_bClipStretch;
uniform bool g_bFourSample;
uniform mat4 g_matFourSample;
uniform vec4 g_vecFourSampleU;
uniform vec4 g_vecFourSampleV;
uniform bool g_bDarkCompensate;
uniform vec4 g_DarkCompColor;
uniform sampler2D g_TexY;
uniform sampler2D g_TexU;
uniform sampler2D g_TexV;
uniform int g_iColorSpace;
// The YUV to RGB conversion of the raw frame's matrix and range: rgb = (g_matYuv * (y, u, v, 1)).rgb
uniform mat4 g_matYuv;

const float MAIN_PI = 3.1415926;

// Bytes 0..3 of a texel of raw bytes (stored like B, G, R, A surface bytes).
float mainByte(vec4 texel, int k)
{
    if (k == 0)
        return texel.b;
    if (k == 1)
        return texel.g;
    if (k == 2)
        return texel.r;
    return texel.a;
}

vec4 mainTexelAt(int x, int y)
{
    ivec2 size = textureSize(g_Tex, 0);
    return texelFetch(g_Tex, ivec2(clamp(x, 0, size.x - 1), clamp(y, 0, size.y - 1)), 0);
}

int mainRow(vec2 t)
{
    return int(floor(t.y * g_TexHeight));
}

// Y, U and V as stored (0..1) into RGB
vec3 mainYuv(float y, float u, float v)
{
    return clamp((g_matYuv * vec4(y, u, v, 1.0)).rgb, 0.0, 1.0);
}

vec4 mainChroma(vec4 color, float bright, float saturation, float contrast)
{
    vec3 scaled = color.rgb * (2.0 * bright);
    float grey = 0.2125 * color.r + 0.7154 * color.g + 0.0721 * color.b;
    vec3 result = mix(vec3(grey), scaled, 2.0 * saturation);
    result = mix(vec3(0.5), result, 2.0 * contrast);
    return vec4(result, 1.0);
}

float mainFeather(vec2 t)
{
    // A feather of 0 leaves the alpha alone
    if (g_Feather <= 0.0)
        return 1.0;
    float e = 0.5 * g_Feather;
    float dx = 0.5 - abs(t.x - 0.5);
    float dy = 0.5 - abs(t.y - 0.5);
    return sin(min(dx / e, 1.0) * MAIN_PI / 2.0) * sin(min(dy / e, 1.0) * MAIN_PI / 2.0);
}

bool mainOutsideCorner(vec2 t)
{
    if (g_CircleCorner <= 0.0 || g_Long <= 0.0 || g_Wide <= 0.0)
        return false;
    float cx = g_Long / 2.0;
    float cy = g_Wide / 2.0;
    float xd = abs(g_Long * t.x - cx);
    float yd = abs(g_Wide * t.y - cy);
    float r = min(cx, cy) * g_CircleCorner / 2.0;
    if (r <= 0.0 || xd < cx - r || yd < cy - r)
        return false;
    float mx = cx - r > 0.0 ? mod(xd, cx - r) : xd;
    float my = cy - r > 0.0 ? mod(yd, cy - r) : yd;
    return length(vec2(mx, my)) >= r;
}

vec4 mainMatte(vec4 color)
{
    float z = 0.5 * g_MatteRange;
    float d = distance(color.rgb, g_MatteColor.rgb);
    if (d <= z)
        color.a = 0.0;
    else
        color.a *= min((d - z) / 0.5, 1.0);
    return color;
}

vec4 mainCover(vec4 color, vec2 t)
{
    vec4 mask = texture(g_CoverTex, t);
    color.rgb *= mask.rgb;
    color.a *= g_bCoverReverse ? 1.0 - mask.a : mask.a;
    return color;
}

vec3 mainDarkCompensate(vec3 c)
{
    vec3 k = g_DarkCompColor.rgb;
    return c * (1.0 - k * c) + k * c;
}

vec3 mainRangeExpand(vec3 c)
{
    return (c - 16.0 / 255.0) * 255.0 / 219.0;
}

vec4 psLow()
{
    vec4 c = texture(g_Tex, v_Tex);
    float a = c.a;
    if (g_bEnable16_235To0_255)
        c.rgb = mainRangeExpand(c.rgb);
    vec4 r = mainChroma(c, g_Bright, g_Saturation, g_Contrast);
    r.a = g_Alpha * a;
    return r;
}

vec4 psMiddle()
{
    vec4 c = texture(g_Tex, v_Tex);
    float a = c.a;
    if (g_bEnable16_235To0_255)
        c.rgb = mainRangeExpand(c.rgb);
    vec4 r = mainChroma(c, g_Bright, g_Saturation, g_Contrast);
    r.a = g_bEnableFileAlpha ? g_Alpha * a : g_Alpha;
    r.a *= mainFeather(v_Tex);
    return r;
}

vec4 psHigh()
{
    vec2 t = v_Tex;
    if (g_bFourSample) {
        vec4 q = g_matFourSample * vec4(1.0, v_Pos.x, v_Pos.y, v_Pos.x * v_Pos.y);
        t = vec2(dot(q, g_vecFourSampleU), dot(q, g_vecFourSampleV));
    }
    if (g_bHorMirror)
        t.x = 1.0 - t.x;
    if (g_bVerMirror)
        t.y = 1.0 - t.y;
    if (g_bClipStretch)
        t = vec2(g_LeftClip + (1.0 - g_RightClip - g_LeftClip) * t.x, g_UpClip + (1.0 - g_DownClip - g_UpClip) * t.y);
    if (g_bEnableMap)
        t = texture(g_MapTex, t).rg;
    vec4 c = texture(g_Tex, t);
    if (g_bDarkCompensate)
        c.rgb = mainDarkCompensate(c.rgb);
    float a = c.a;
    if (g_bEnable16_235To0_255)
        c.rgb = mainRangeExpand(c.rgb);
    vec4 r = mainChroma(c, g_Bright, g_Saturation, g_Contrast);
    r.a = g_bEnableFileAlpha ? g_Alpha * a : g_Alpha;
    r.a *= mainFeather(t);
    if (mainOutsideCorner(t))
        r.a = 0.0;
    if (!g_bClipStretch && (t.x < g_LeftClip || t.x > 1.0 - g_RightClip || t.y < g_UpClip || t.y > 1.0 - g_DownClip))
        r.a = 0.0;
    if (g_bEnableMatte)
        r = mainMatte(r);
    if (g_bEnableCover)
        r = mainCover(r, t);
    return r;
}

vec4 psProjector()
{
    vec4 c = g_bEnableForeColor ? g_ForeColor : vec4(texture(g_Tex, v_Tex).rgb, 1.0);
    if (g_bDarkCompensate)
        c.rgb = mainDarkCompensate(c.rgb);
    if (g_bEnableCover)
        c = mainCover(c, v_Tex);
    float a = c.a;
    vec4 r = mainChroma(c, g_Bright, g_Saturation, g_Contrast);
    r.a = a * g_Alpha;
    return r;
}

vec4 psVertexColor()
{
    return v_Color;
}

vec4 psTextureColor()
{
    return texture(g_Tex, v_Tex);
}

vec4 psAbgr()
{
    // The clamp keeps llvmpipe off its linear fast path, which loses this swap on pictures
    // stored as B, G, R, A
    vec4 c = clamp(texture(g_Tex, v_Tex), 0.0, 1.0);
    return vec4(c.b, c.g, c.r, c.a);
}

// The three bytes of pixel x of a row of 3-byte pixels packed into 32-bit texels.
vec3 mainPacked24(vec2 t)
{
    int x = int(floor(t.x * g_TexWidth));
    int i = (3 * x) / 4;
    int k = (3 * x) % 4;
    int row = mainRow(t);
    vec4 c1 = mainTexelAt(i, row);
    vec4 c2 = mainTexelAt(i + 1, row);
    if (k == 0)
        return vec3(c1.b, c1.g, c1.r);
    if (k == 1)
        return vec3(c1.g, c1.r, c1.a);
    if (k == 2)
        return vec3(c1.r, c1.a, c2.b);
    return vec3(c1.a, c2.b, c2.g);
}

vec4 psBgr24()
{
    vec3 b = mainPacked24(v_Tex);
    return vec4(b.x, b.y, b.z, 1.0);
}

vec4 psRgb24()
{
    vec3 b = mainPacked24(v_Tex);
    return vec4(b.z, b.y, b.x, 1.0);
}

float mainRowByte(int index, int row)
{
    return mainByte(mainTexelAt(index / 4, row), index % 4);
}

vec4 psYuv444()
{
    int w = int(g_TexWidth);
    int x = int(floor(v_Tex.x * g_TexWidth));
    int row = mainRow(v_Tex);
    float y = mainRowByte(x, row);
    float u = mainRowByte(w + x, row);
    float v = mainRowByte(2 * w + x, row);
    return vec4(mainYuv(y, u, v), 1.0);
}

vec4 psYuv420()
{
    float y = texture(g_TexY, v_Tex).r;
    float u = texture(g_TexU, v_Tex).r;
    float v = texture(g_TexV, v_Tex).r;
    return vec4(mainYuv(y, u, v), 1.0);
}

vec4 psNV12()
{
    float y = texture(g_TexY, v_Tex).r;
    vec4 uv = texture(g_TexU, v_Tex);
    return vec4(mainYuv(y, uv.r, uv.a), 1.0);
}

vec4 mainPacked422(bool uyvy)
{
    int x = int(floor(v_Tex.x * g_TexWidth));
    vec4 texel = mainTexelAt(x / 2, mainRow(v_Tex));
    float b0 = mainByte(texel, 0);
    float b1 = mainByte(texel, 1);
    float b2 = mainByte(texel, 2);
    float b3 = mainByte(texel, 3);
    float y;
    float u;
    float v;
    if (uyvy) {
        u = b0;
        v = b2;
        y = (x % 2) == 0 ? b1 : b3;
    } else {
        u = b1;
        v = b3;
        y = (x % 2) == 0 ? b0 : b2;
    }
    return vec4(mainYuv(y, u, v), 1.0);
}

vec4 psYuyv422()
{
    return mainPacked422(false);
}

vec4 psUyvy422()
{
    return mainPacked422(true);
}

vec4 psHapY()
{
    vec4 c = texture(g_Tex, v_Tex) + vec4(-0.50196078431373, -0.50196078431373, 0.0, 0.0);
    float scale = c.b * 255.0 / 8.0 + 1.0;
    float co = c.r / scale;
    float cg = c.g / scale;
    float y = c.a;
    return vec4(y + co - cg, y + cg, y - co - cg, 1.0);
}
