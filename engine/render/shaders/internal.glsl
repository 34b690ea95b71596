// The renderer's own programs: the GPU colour conversion of uploaded YUV frames into BGRA
// textures, text glyphs and the output effects' textured meshes. Not reachable by name from
// the engine.
//
//! technique YuvPlanesToRgb screen psYuvPlanesToRgb
//! technique Yuyv422ToRgb screen psYuyv422ToRgb
//! technique Uyvy422ToRgb screen psUyvy422ToRgb
//! technique GlyphColor screen psGlyphColor
//! technique MeshTexture camera psMeshTexture

uniform sampler2D g_Tex;
uniform sampler2D g_TexY;
uniform sampler2D g_TexU;
uniform sampler2D g_TexV;
uniform sampler2D g_TexA;
// The YUV to RGB conversion of the frame's colour space and range as one matrix:
// rgb = (zv_Matrix * (y, u, v, 1)).rgb
uniform mat4 zv_Matrix;
uniform vec4 zv_Color;
uniform float zv_Width;
// Planar YUV of any depth: the factors taking the Y, U, V and alpha texels to 8-bit codes / 255
// (alpha to 0..1), the chroma subsampling as divisors of the luma coordinates, U and V paired in
// one two-channel plane, and whether there is an alpha plane
uniform vec4 zv_Scale;
uniform vec4 zv_ChromaDiv;
uniform bool zv_PairedChroma;
uniform bool zv_HasAlpha;

vec4 internalYuvToRgb(float y, float u, float v)
{
    return vec4(clamp((zv_Matrix * vec4(y, u, v, 1.0)).rgb, 0.0, 1.0), 1.0);
}

// The frame pixel under the target pixel: one picture pixel per target pixel, fetched
ivec2 internalPixel(sampler2D plane, float width)
{
    ivec2 size = textureSize(plane, 0);
    vec2 extent = vec2(width > 0.0 ? width : float(size.x), float(size.y));
    return clamp(ivec2(v_Tex * extent), ivec2(0), ivec2(extent) - 1);
}

vec4 psYuvPlanesToRgb()
{
    ivec2 p = internalPixel(g_TexY, 0.0);
    ivec2 c = min(ivec2(vec2(p) / zv_ChromaDiv.xy), textureSize(g_TexU, 0) - 1);
    vec4 chroma = texelFetch(g_TexU, c, 0);
    float u = chroma.r;
    float v = zv_PairedChroma ? chroma.g : texelFetch(g_TexV, c, 0).r;
    vec4 rgb = internalYuvToRgb(texelFetch(g_TexY, p, 0).r * zv_Scale.x, u * zv_Scale.y, v * zv_Scale.z);
    if (zv_HasAlpha)
        rgb.a = clamp(texelFetch(g_TexA, p, 0).r * zv_Scale.w, 0.0, 1.0);
    return rgb;
}

// Packed 4:2:2 rows as raw bytes: one texel holds two pixels.
vec4 internalPacked422(bool uyvy)
{
    ivec2 p = internalPixel(g_Tex, zv_Width);
    vec4 texel = texelFetch(g_Tex, ivec2(min(p.x / 2, textureSize(g_Tex, 0).x - 1), p.y), 0);
    // Bytes 0..3 of the texel
    vec4 b = vec4(texel.b, texel.g, texel.r, texel.a);
    if (uyvy)
        return internalYuvToRgb((p.x % 2) == 0 ? b.y : b.w, b.x, b.z);
    return internalYuvToRgb((p.x % 2) == 0 ? b.x : b.z, b.y, b.w);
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
