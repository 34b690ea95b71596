#include "textureentry.h"

extern "C" {
#include <libavutil/frame.h>
}

TextureEntry::~TextureEntry()
{
    dropKeptFrame();
}

static void textureEntryDeleteAll(GLuint *textures, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (textures[i])
            glDeleteTextures(1, &textures[i]);
        textures[i] = 0;
    }
}

void TextureEntry::useStagingFormat(int32_t format)
{
    if (stagingFormat != format)
        textureEntryDeleteAll(staging, sizeof staging / sizeof staging[0]);
    stagingFormat = format;
}

void TextureEntry::releasePlanes()
{
    textureEntryDeleteAll(planes, sizeof planes / sizeof planes[0]);
    textureEntryDeleteAll(staging, sizeof staging / sizeof staging[0]);
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
    opaque = false;
    for (int i = 0; i < 3; ++i)
        planeWidth[i] = planeHeight[i] = 0;
    for (int i = 0; i < 4; ++i)
        stagingWidth[i] = stagingHeight[i] = 0;
    stagingFormat = 0;
}

void TextureEntry::releaseGL()
{
    releasePlanes();
    readback.reset();
    hasReadback = false;
}

void TextureEntry::forgetGL()
{
    for (int i = 0; i < 3; ++i) {
        planes[i] = 0;
        planeWidth[i] = planeHeight[i] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        staging[i] = 0;
        stagingWidth[i] = stagingHeight[i] = 0;
    }
    stagingFormat = 0;
    framebuffer = 0;
    opaque = false;
    readback.reset();
    hasReadback = false;
}

void TextureEntry::dropKeptFrame()
{
    if (kept)
        av_frame_free(&kept);
    kept = nullptr;
}
