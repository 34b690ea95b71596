#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A font face found through fontconfig and rasterised with FreeType at a cell height in pixels
// (ascent plus descent), like a Windows font of positive height. A character the face lacks is
// drawn from a face fontconfig finds for it, as Windows links fonts (Chinese text in "Arial").
class CGLFont
{
public:
    CGLFont(const std::u16string &face, int32_t height);
    ~CGLFont();
    CGLFont(const CGLFont &) = delete;
    CGLFont &operator=(const CGLFont &) = delete;

    // Finds and opens the face; false when no font file can be opened.
    bool load();
    const std::u16string &face() const { return m_face; }
    int32_t height() const { return m_height; }
    // The file fontconfig chose.
    const std::string &file() const { return m_file; }

    // One line of text as 8-bit coverage (width x height bytes, top row first); the height is
    // the font's line height. False when nothing can be drawn.
    bool rasterize(const std::u16string &text, std::vector<uint8_t> *coverage, int32_t *width, int32_t *height);

private:
    // The face that draws the character: this font's own, else a fallback that has it (the own
    // face when none has it). Opens fallbacks on first need.
    void *faceFor(uint32_t character);
    // Opens a face of the file at this font's height; null when it cannot be opened.
    void *openFace(const std::string &file, int index) const;

    std::u16string m_face;
    int32_t m_height;
    std::string m_file;
    void *m_library = nullptr;
    void *m_fontFace = nullptr;
    std::vector<void *> m_fallbacks;
    std::unordered_map<uint32_t, void *> m_faceOf;
};
