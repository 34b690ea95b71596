// The renderer's own programs: the GPU colour conversion of uploaded YUV frames into BGRA
// textures, text glyphs and the output effects' textured meshes. Not reachable by name from
// the engine.
//
//! technique Yuv420ToRgb screen psYuv420ToRgb
//! technique Nv12ToRgb screen psNv12ToRgb
//! technique Yuyv422ToRgb screen psYuyv422ToRgb
//! technique Uyvy422ToRgb screen psUyvy422ToRgb
//! technique GlyphColor screen psGlyphColor
//! technique MeshTexture camera psMeshTexture

uniform sampler2D g_Tex;
uniform sampler2D g_TexY;
uniform sampler2D g_TexU;
uniform sampler2D g_TexV;
// 1 BT.709, else BT.601
uniform int zv_ColorSpace;
// Full range (0..255) instead of limited (16..235, 16..240)
uniform bool zv_FullRange;
uniform vec4 zv_Color;
uniform float zv_Width;

vec4 internalYuvToRgb(float y, float u, float v)
{
    float kr = zv_ColorSpace == 1 ? 0.2126 : 0.299;
    float kb = zv_ColorSpace == 1 ? 0.0722 : 0.114;
    float kg = 1.0 - kr - kb;
    float yy;
    float cb;
    float cr;
    if (zv_FullRange) {
        yy = y;
        cb = u - 128.0 / 255.0;
        cr = v - 128.0 / 255.0;
    } else {
        yy = (y - 16.0 / 255.0) * 255.0 / 219.0;
        cb = (u - 128.0 / 255.0) * 255.0 / 224.0;
        cr = (v - 128.0 / 255.0) * 255.0 / 224.0;
    }
    vec3 rgb = vec3(yy + 2.0 * (1.0 - kr) * cr,
                    yy - 2.0 * kb * (1.0 - kb) / kg * cb - 2.0 * kr * (1.0 - kr) / kg * cr,
                    yy + 2.0 * (1.0 - kb) * cb);
    return vec4(clamp(rgb, 0.0, 1.0), 1.0);
}

vec4 psYuv420ToRgb()
{
    return internalYuvToRgb(texture(g_TexY, v_Tex).r, texture(g_TexU, v_Tex).r, texture(g_TexV, v_Tex).r);
}

vec4 psNv12ToRgb()
{
    vec4 uv = texture(g_TexU, v_Tex);
    return internalYuvToRgb(texture(g_TexY, v_Tex).r, uv.r, uv.a);
}

// Packed 4:2:2 rows as raw bytes: one texel holds two pixels.
vec4 internalPacked422(bool uyvy)
{
    int x = int(floor(v_Tex.x * zv_Width));
    ivec2 size = textureSize(g_Tex, 0);
    int row = clamp(int(floor(v_Tex.y * float(size.y))), 0, size.y - 1);
    vec4 texel = texelFetch(g_Tex, ivec2(clamp(x / 2, 0, size.x - 1), row), 0);
    // Bytes 0..3 of the texel
    vec4 b = vec4(texel.b, texel.g, texel.r, texel.a);
    if (uyvy)
        return internalYuvToRgb((x % 2) == 0 ? b.y : b.w, b.x, b.z);
    return internalYuvToRgb((x % 2) == 0 ? b.x : b.z, b.y, b.w);
}

vec4 psYuyv422ToRgb()
{
    return internalPacked422(false);
}

vec4 psUyvy422ToRgb()
{
    return internalPacked422(true);
}

vec4 psGlyphColor()
{
    return vec4(zv_Color.rgb, zv_Color.a * texture(g_Tex, v_Tex).r);
}

vec4 psMeshTexture()
{
    return texture(g_Tex, v_Tex);
}
