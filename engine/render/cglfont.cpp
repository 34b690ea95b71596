#include "cglfont.h"

#include "engine/core/ctextconv.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <mutex>

namespace {
std::mutex glFontConfigLock;

// The Windows faces the product's texts name, mapped onto the faces this system ships
// ("fonts-noto-cjk", "fonts-liberation"). Without them a Chinese face name falls back to a Latin
// face, and its text is drawn as empty boxes.
const char glFontAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>微软雅黑</family><prefer><family>Noto Sans CJK SC</family></prefer></alias>
  <alias binding="same"><family>Microsoft YaHei</family><prefer><family>Noto Sans CJK SC</family></prefer></alias>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
</fontconfig>
)";

// Adds the aliases to the process's font configuration once. Caller holds glFontConfigLock.
void glFontInstallAliases()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    FcConfig *config = FcConfigGetCurrent();
    if (config)
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(glFontAliases), FcTrue);
}

// Decodes UTF-16 into code points (unpaired surrogates become U+FFFD).
std::vector<uint32_t> glFontCodePoints(const std::u16string &text)
{
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            points.push_back(0xFFFD);
        } else {
            points.push_back(c);
        }
    }
    return points;
}
} // namespace

CGLFont::CGLFont(const std::u16string &face, int32_t height) : m_face(face), m_height(height) {}

CGLFont::~CGLFont()
{
    for (void *face : m_fallbacks)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (m_fontFace)
        FT_Done_Face(static_cast<FT_Face>(m_fontFace));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

bool CGLFont::load()
{
    if (m_fontFace)
        return true;
    const std::string family = CTextConv::toUtf8(m_face);
    int index = 0;
    {
        std::lock_guard<std::mutex> guard(glFontConfigLock);
        if (!FcInit())
            return false;
        glFontInstallAliases();
        FcPattern *pattern = FcPatternCreate();
        if (!pattern)
            return false;
        if (!family.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match)
            return false;
        FcChar8 *file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            m_file = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternDestroy(match);
    }
    if (m_file.empty())
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    m_library = library;
    m_fontFace = openFace(m_file, index);
    if (!m_fontFace) {
        FT_Done_FreeType(library);
        m_library = nullptr;
        return false;
    }
    return true;
}

void *CGLFont::openFace(const std::string &file, int index) const
{
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), file.c_str(), index, &face) != 0)
        return nullptr;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = static_cast<FT_Long>(std::max(1, m_height)) << 6;
    if (FT_Request_Size(face, &request) != 0)
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, m_height)));
    return face;
}

void *CGLFont::faceFor(uint32_t character)
{
    if (FT_Get_Char_Index(static_cast<FT_Face>(m_fontFace), character) != 0)
        return m_fontFace;
    const auto known = m_faceOf.find(character);
    if (known != m_faceOf.end())
        return known->second;
    void *chosen = m_fontFace;
    for (void *face : m_fallbacks) {
        if (FT_Get_Char_Index(static_cast<FT_Face>(face), character) != 0) {
            chosen = face;
            break;
        }
    }
    if (chosen == m_fontFace) {
        // Asks fontconfig for a face of this family that has the character
        std::string file;
        int index = 0;
        {
            std::lock_guard<std::mutex> guard(glFontConfigLock);
            FcPattern *pattern = FcPatternCreate();
            FcCharSet *set = FcCharSetCreate();
            if (pattern && set && FcCharSetAddChar(set, character)) {
                const std::string family = CTextConv::toUtf8(m_face);
                if (!family.empty())
                    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
                FcPatternAddCharSet(pattern, FC_CHARSET, set);
                FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
                FcDefaultSubstitute(pattern);
                FcResult result = FcResultNoMatch;
                if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
                    FcChar8 *path = nullptr;
                    FcCharSet *has = nullptr;
                    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
                        FcCharSetHasChar(has, character) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                        path)
                        file = reinterpret_cast<const char *>(path);
                    FcPatternGetInteger(match, FC_INDEX, 0, &index);
                    FcPatternDestroy(match);
                }
            }
            if (set)
                FcCharSetDestroy(set);
            if (pattern)
                FcPatternDestroy(pattern);
        }
        if (!file.empty() && file != m_file) {
            if (void *face = openFace(file, index)) {
                if (FT_Get_Char_Index(static_cast<FT_Face>(face), character) != 0) {
                    m_fallbacks.push_back(face);
                    chosen = face;
                } else {
                    FT_Done_Face(static_cast<FT_Face>(face));
                }
            }
        }
    }
    m_faceOf.emplace(character, chosen);
    return chosen;
}

bool CGLFont::rasterize(const std::u16string &text, std::vector<uint8_t> *coverage, int32_t *width, int32_t *height)
{
    if (!coverage || !width || !height || !load())
        return false;
    FT_Face face = static_cast<FT_Face>(m_fontFace);
    const std::vector<uint32_t> points = glFontCodePoints(text);
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6);
    const int lineHeight = std::max(1, ascender - descender);
    // First pass: the advance of the whole line
    long pen = 0;
    for (uint32_t c : points) {
        const FT_Face drawing = static_cast<FT_Face>(faceFor(c));
        if (FT_Load_Char(drawing, c, FT_LOAD_DEFAULT) != 0)
            continue;
        pen += drawing->glyph->advance.x;
    }
    const int lineWidth = std::max(1, static_cast<int>((pen + 63) >> 6));
    coverage->assign(static_cast<size_t>(lineWidth) * static_cast<size_t>(lineHeight), 0);
    pen = 0;
    for (uint32_t c : points) {
        const FT_Face drawing = static_cast<FT_Face>(faceFor(c));
        if (FT_Load_Char(drawing, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = drawing->glyph;
        const FT_Bitmap &bitmap = glyph->bitmap;
        const int left = static_cast<int>(pen >> 6) + glyph->bitmap_left;
        const int top = ascender - glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= lineHeight)
                continue;
            const unsigned char *source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                const int x = left + static_cast<int>(col);
                if (x < 0 || x >= lineWidth)
                    continue;
                uint8_t value = 0;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (source[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    value = source[col];
                uint8_t &target = (*coverage)[static_cast<size_t>(y) * lineWidth + x];
                target = std::max(target, value);
            }
        }
        pen += glyph->advance.x;
    }
    *width = lineWidth;
    *height = lineHeight;
    return true;
}
