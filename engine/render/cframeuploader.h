#pragma once

#include "glapi.h"
#include "engine/core/ivideorender.h"

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;
class CGLRender;
class TextureEntry;

// Puts decoded frames into a renderer texture in the cheapest form for the pixel format: YUV is
// converted into BGRA on the GPU (or, with the three-texture flag, stored raw for a conversion
// technique), RGB is copied as it is, coordinate maps and compressed HAP frames get textures of
// their own format. Render thread only.
class CFrameUploader
{
public:
    explicit CFrameUploader(CGLRender *render);
    ~CFrameUploader();
    CFrameUploader(const CFrameUploader &) = delete;
    CFrameUploader &operator=(const CFrameUploader &) = delete;

    // 0 done, 1 pixel format not handled (the frame is left alone), -1 failure. The frame's
    // reference moves into the texture entry (an interlaced frame is referenced again in the
    // caller's frame so that its other field can follow).
    int32_t upload(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture);

    // Where YUV pictures become BGRA: -1 decided by the device (a software renderer converts
    // on the CPU with libswscale while uploading, a GPU by a shader pass), 0 always the shader,
    // 1 always the CPU. Render thread.
    void setCpuConversion(int32_t mode) { m_cpuMode = mode; }
    // True when YUV pictures are converted on the CPU now. Render thread, context current.
    bool cpuConversion();
    // Whether CPU-converted pictures go through mapped pixel buffers: -1 decided by the device (a
    // GPU where it offers persistent mappings; a software renderer uploads from memory), 0 never,
    // 1 wherever the device offers them. Render thread.
    void setPixelBufferUploads(int32_t mode) { m_pixelBufferMode = mode; }
    // Deletes the pixel buffers of the uploads (the context current) or forgets them (the context
    // is gone). Render thread.
    void releaseGL(bool contextAlive);

private:
    enum Path {
        PATH_NONE,
        PATH_YUV420,
        PATH_YUV422,
        PATH_YUV444,
        PATH_RGB24,
        PATH_BGR24,
        PATH_RGBA,
        PATH_BGRA,
        PATH_NV12,
        PATH_YUYV,
        PATH_UYVY,
        PATH_MAP,
        PATH_HAP,
        // Planar or semi-planar YUV of any depth, with or without alpha
        PATH_YUV_PLANES,
        // Any other layout with alpha, converted by libswscale
        PATH_ALPHA_CPU
    };
    static Path pathOf(const AVFrame *frame);
    int32_t run(Path path, TextureEntry *entry, const AVFrame *frame, bool deinterlace, int32_t selector);

    // YUV into the BGRA plane 0: on the CPU where cpuConversion() says so and the picture fits
    // the entry one to one, else by the shader pass.
    int32_t uploadYuv(TextureEntry *entry, const AVFrame *frame, bool deinterlace, int32_t selector);
    // Planes staged as they are (8 or 16 bits, paired chroma, alpha) and converted with the
    // frame's matrix and range by one pass into plane 0.
    int32_t uploadYuvGpu(TextureEntry *entry, const AVFrame *frame, bool deinterlace, int32_t selector);
    // Converted by libswscale with the frame's matrix and range and uploaded as BGRA; -2 when the
    // picture does not fit the entry one to one (the shader path takes it).
    int32_t uploadYuvCpu(TextureEntry *entry, const AVFrame *frame);
    int32_t uploadPlanarRaw(TextureEntry *entry, const AVFrame *frame, bool chromaEvenRows, int32_t selector);
    int32_t uploadYuv444(TextureEntry *entry, const AVFrame *frame, int32_t selector);
    int32_t uploadPacked24(TextureEntry *entry, const AVFrame *frame, int32_t code, int32_t selector);
    int32_t uploadRgba(TextureEntry *entry, const AVFrame *frame, int32_t code, int32_t selector);
    // NV12 stored raw for its technique (the three-texture flag)
    int32_t uploadNv12(TextureEntry *entry, const AVFrame *frame, int32_t selector);
    int32_t uploadPacked422(TextureEntry *entry, const AVFrame *frame, bool uyvy, bool deinterlace, int32_t selector);
    int32_t uploadMap(TextureEntry *entry, const AVFrame *frame);
    int32_t uploadHap(TextureEntry *entry, const AVFrame *frame);

    // A texture of the format for plane or staging slot; true when it exists afterwards.
    bool ensureTexture(GLuint *texture, int32_t *width, int32_t *height, int32_t wantWidth, int32_t wantHeight,
                       GLenum internalFormat, GLenum format, GLenum type, int32_t swizzle);
    // The entry's first plane at the entry's whole size.
    bool ensurePlane0(TextureEntry *e, GLenum internalFormat, GLenum format, GLenum type, int32_t swizzle);
    // The same after dropping the entry's planes when they were made for another format.
    bool ensurePlane0For(TextureEntry *e, int32_t format, GLenum internalFormat, GLenum pixelFormat, GLenum type,
                         int32_t swizzle);
    // Copies rows into a texture: output row i takes source row i, or with line doubling the row
    // of the chosen field. rowBytes bytes of each source row fill texels of bytesPerTexel bytes.
    void uploadRows(TextureEntry *entry, GLuint texture, GLenum format, GLenum type, int32_t bytesPerTexel,
                    int32_t texelsPerRow, int32_t rows, const uint8_t *source, int32_t stride, int32_t rowBytes,
                    bool doubling, int32_t selector, int32_t x = 0, int32_t y = 0, int32_t sourceRows = -1,
                    int32_t rowStep = 1);

    // A pixel buffer mapped for good, written by the CPU and read by one upload
    struct PixelBuffer
    {
        GLuint name = 0;
        uint8_t *mapped = nullptr;
        size_t size = 0;
        // Set after the upload that reads it
        GLsync fence = nullptr;
    };
    // The next of the pixel buffers with at least size bytes, its last upload finished; null where
    // the device offers no persistent mapping (the conversion then writes into m_converted).
    PixelBuffer *pixelBuffer(size_t size);

    CGLRender *m_render;
    PixelBuffer m_pixelBuffers[2];
    int m_nextPixelBuffer = 0;
    // -1 not asked yet, 0 no persistent mapping, 1 persistent mapping
    int m_persistentMapping = -1;
    SwsContext *m_scaler = nullptr;
    int32_t m_cpuMode = -1;
    int32_t m_pixelBufferMode = -1;
    // The converted picture on its way into a texture; one for every entry, as the uploads run
    // one after another
    std::vector<uint8_t> m_converted;
};
