#pragma once

#include "glapi.h"
#include "engine/core/ivideorender.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;

// One registered texture of the renderer: sizes, kind, content format, up to three planes,
// the read-back copy and the last uploaded frame (kept for a device reset).
class TextureEntry
{
public:
    // What the entry was made from
    enum Kind { KIND_PLAIN = 0, KIND_RENDER_TARGET = 1, KIND_RESOURCE = 3, KIND_FILE = 4 };

    TextureEntry() = default;
    ~TextureEntry();
    TextureEntry(const TextureEntry &) = delete;
    TextureEntry &operator=(const TextureEntry &) = delete;

    // Deletes the GL objects (the context must be current); the entry and its kept frame stay.
    void releaseGL();
    // Forgets the GL objects of a context that is gone.
    void forgetGL();
    // Deletes the planes, the staging planes and the framebuffer, keeps the rest.
    void releasePlanes();
    // Keeps the staging planes when they were made for this layout, else deletes them first.
    void useStagingFormat(int32_t format);
    // Frees the kept frame.
    void dropKeptFrame();

    // Texture size (the requested size clamped to the maximum) and content size (as requested)
    int32_t width = 0;
    int32_t height = 0;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    int32_t kind = KIND_PLAIN;
    // Content format code of the last upload; 1 for pictures
    int32_t format = 0;
    void *module = nullptr;
    int32_t resourceId = 0;
    std::string name;
    int64_t processor = 0;
    RenderTiming timing{0, 0, 0};
    // Plane 0 is wanted as soon as the owner thread can make it
    bool createPending = false;

    GLuint planes[3] = {0, 0, 0};
    int32_t planeWidth[3] = {0, 0, 0};
    int32_t planeHeight[3] = {0, 0, 0};
    // Staging planes of the uploads that the GPU converts into plane 0
    GLuint staging[4] = {0, 0, 0, 0};
    int32_t stagingWidth[4] = {0, 0, 0, 0};
    int32_t stagingHeight[4] = {0, 0, 0, 0};
    int32_t stagingFormat = 0;
    // Plane 0 as a render target
    GLuint framebuffer = 0;
    // Every texel of plane 0 has alpha 1: its whole content is the last upload of a picture
    // without transparency (cleared by every other write to the plane)
    bool opaque = false;
    // The read-back copy: readbackWidth x readbackHeight pixels, B, G, R, A bytes, top row first;
    // shared with the frames of other consumers of the same picture (a new read gets storage of
    // its own while another entry still holds it)
    std::shared_ptr<std::vector<uint8_t>> readback;
    int32_t readbackWidth = 0;
    int32_t readbackHeight = 0;
    bool hasReadback = false;
    AVFrame *kept = nullptr;
    // Row packing buffer of the uploads
    std::vector<uint8_t> scratch;
};
