#include "crenderresources.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace {
std::mutex renderResourcesLock;

std::map<int32_t, std::vector<uint8_t>> &renderResourcesFiles()
{
    static std::map<int32_t, std::vector<uint8_t>> files;
    return files;
}

void renderResourcesFill(CPictureFile::Picture *p, uint32_t argb)
{
    uint8_t *d = p->bgra.data();
    for (size_t i = 0; i + 3 < p->bgra.size(); i += 4) {
        d[i] = static_cast<uint8_t>(argb);
        d[i + 1] = static_cast<uint8_t>(argb >> 8);
        d[i + 2] = static_cast<uint8_t>(argb >> 16);
        d[i + 3] = static_cast<uint8_t>(argb >> 24);
    }
}

void renderResourcesPut(CPictureFile::Picture *p, int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= p->width || y >= p->height)
        return;
    uint8_t *d = p->bgra.data() + (static_cast<size_t>(y) * p->width + x) * 4;
    d[0] = static_cast<uint8_t>(argb);
    d[1] = static_cast<uint8_t>(argb >> 8);
    d[2] = static_cast<uint8_t>(argb >> 16);
    d[3] = static_cast<uint8_t>(argb >> 24);
}

void renderResourcesRect(CPictureFile::Picture *p, int x0, int y0, int x1, int y1, uint32_t argb)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            renderResourcesPut(p, x, y, argb);
}

// Headphones: an arc and two cups, white on light blue.
void renderResourcesHeadphones(CPictureFile::Picture *p)
{
    renderResourcesFill(p, 0xFFADD8E6u);
    const double cx = p->width / 2.0;
    const double cy = p->height / 2.0;
    const double r = std::min(p->width, p->height) * 0.28;
    const double thickness = std::max(2.0, r * 0.12);
    for (int y = 0; y < p->height; ++y) {
        for (int x = 0; x < p->width; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (dy <= 0 && std::fabs(d - r) < thickness / 2)
                renderResourcesPut(p, x, y, 0xFFFFFFFFu);
        }
    }
    const int cupW = static_cast<int>(r * 0.35);
    const int cupH = static_cast<int>(r * 0.8);
    renderResourcesRect(p, static_cast<int>(cx - r - cupW / 2), static_cast<int>(cy), static_cast<int>(cx - r + cupW / 2),
                        static_cast<int>(cy) + cupH, 0xFFFFFFFFu);
    renderResourcesRect(p, static_cast<int>(cx + r - cupW / 2), static_cast<int>(cy), static_cast<int>(cx + r + cupW / 2),
                        static_cast<int>(cy) + cupH, 0xFFFFFFFFu);
}

// A red frame broken by a diagonal gap, on grey.
void renderResourcesBrokenFrame(CPictureFile::Picture *p)
{
    renderResourcesFill(p, 0xFF808080u);
    const int w = p->width;
    const int h = p->height;
    const int t = std::max(2, std::min(w, h) / 40);
    const int x0 = w / 4;
    const int y0 = h / 4;
    const int x1 = w - w / 4;
    const int y1 = h - h / 4;
    renderResourcesRect(p, x0, y0, x1, y0 + t, 0xFFE02020u);
    renderResourcesRect(p, x0, y1 - t, x1, y1, 0xFFE02020u);
    renderResourcesRect(p, x0, y0, x0 + t, y1, 0xFFE02020u);
    renderResourcesRect(p, x1 - t, y0, x1, y1, 0xFFE02020u);
    // The break: a grey diagonal band across the frame
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = (x - w / 2.0) * 0.5 + (y - h / 2.0);
            if (std::fabs(d) < t * 1.5)
                renderResourcesPut(p, x, y, 0xFF808080u);
        }
    }
}

// The watermark: a white outlined box in the lower right corner, the rest transparent.
void renderResourcesWatermark(CPictureFile::Picture *p)
{
    renderResourcesFill(p, 0x00000000u);
    const int w = p->width;
    const int h = p->height;
    const int t = std::max(1, h / 270);
    const int x0 = w - w / 5;
    const int y0 = h - h / 8;
    const int x1 = w - w / 40;
    const int y1 = h - h / 40;
    renderResourcesRect(p, x0, y0, x1, y0 + t, 0xFFFFFFFFu);
    renderResourcesRect(p, x0, y1 - t, x1, y1, 0xFFFFFFFFu);
    renderResourcesRect(p, x0, y0, x0 + t, y1, 0xFFFFFFFFu);
    renderResourcesRect(p, x1 - t, y0, x1, y1, 0xFFFFFFFFu);
}
// A digit of the frame rate: seven segments, blue or red, on a dark translucent ground so that it
// reads on any picture. Drawn at 11 x 20 and scaled to the size asked for.
void renderResourcesDigit(CPictureFile::Picture *p, int digit, uint32_t argb)
{
    CPictureFile::Picture cell;
    cell.width = 11;
    cell.height = 20;
    cell.bgra.assign(static_cast<size_t>(cell.width) * cell.height * 4, 0);
    renderResourcesFill(&cell, 0xC0000000u);
    // Segments a (top), b, c (right, top and bottom), d (bottom), e, f (left, bottom and top), g (middle)
    static const int segments[7][4] = {{2, 1, 9, 3},  {8, 2, 10, 10}, {8, 10, 10, 18}, {2, 17, 9, 19},
                                       {1, 10, 3, 18}, {1, 2, 3, 10},  {2, 9, 9, 11}};
    static const unsigned masks[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    for (int s = 0; s < 7; ++s) {
        if (masks[digit] & (1u << s))
            renderResourcesRect(&cell, segments[s][0], segments[s][1], segments[s][2], segments[s][3], argb);
    }
    if (p->width == cell.width && p->height == cell.height)
        *p = std::move(cell);
    else
        CPictureFile::scale(cell, p->width, p->height, p);
}

// The digit and colour of a digit picture (blue 237, 228 … 236; red 247, 238 … 246); false for another id.
bool renderResourcesDigitOf(int32_t id, int *digit, uint32_t *argb)
{
    if (id == 237 || (id >= 228 && id <= 236)) {
        *digit = id == 237 ? 0 : id - 227;
        *argb = 0xFF2040FFu;
        return true;
    }
    if (id == 247 || (id >= 238 && id <= 246)) {
        *digit = id == 247 ? 0 : id - 237;
        *argb = 0xFFFF2020u;
        return true;
    }
    return false;
}
} // namespace

void CRenderResources::add(int32_t id, const uint8_t *data, size_t size)
{
    std::lock_guard<std::mutex> guard(renderResourcesLock);
    if (!data || size == 0) {
        renderResourcesFiles().erase(id);
        return;
    }
    renderResourcesFiles()[id].assign(data, data + size);
}

void CRenderResources::remove(int32_t id)
{
    std::lock_guard<std::mutex> guard(renderResourcesLock);
    renderResourcesFiles().erase(id);
}

bool CRenderResources::picture(int32_t id, int32_t width, int32_t height, CPictureFile::Picture *out)
{
    if (!out)
        return false;
    std::vector<uint8_t> file;
    {
        std::lock_guard<std::mutex> guard(renderResourcesLock);
        auto it = renderResourcesFiles().find(id);
        if (it != renderResourcesFiles().end())
            file = it->second;
    }
    if (!file.empty()) {
        CPictureFile::Picture decoded;
        if (!CPictureFile::decodeMemory(file.data(), file.size(), &decoded))
            return false;
        if (width <= 0 || height <= 0) {
            *out = std::move(decoded);
            return true;
        }
        return CPictureFile::scale(decoded, width, height, out);
    }
    int digit = 0;
    uint32_t colour = 0;
    if (renderResourcesDigitOf(id, &digit, &colour)) {
        out->width = width > 0 ? width : 11;
        out->height = height > 0 ? height : 20;
        renderResourcesDigit(out, digit, colour);
        return true;
    }
    if (id != 213 && id != 217 && id != 218)
        return false;
    if (width <= 0 || height <= 0) {
        width = id == 213 ? 1024 : 1920;
        height = id == 213 ? 1024 : 1080;
    }
    out->width = width;
    out->height = height;
    out->bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (id == 213)
        renderResourcesHeadphones(out);
    else if (id == 218)
        renderResourcesBrokenFrame(out);
    else
        renderResourcesWatermark(out);
    return true;
}
