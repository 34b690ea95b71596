#include "cframeuploader.h"

#include "engine/core/cengineflags.h"
#include "cglrender.h"
#include "textureentry.h"
#include "engine/core/yuvcolour.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Swizzles of single- and two-channel planes: luminance, luminance-alpha
constexpr int32_t frameUploaderSwizzleNone = 0;
constexpr int32_t frameUploaderSwizzleL8 = 1;
constexpr int32_t frameUploaderSwizzleL8A8 = 2;

// The engine's codes of compressed HAP frames
constexpr int frameUploaderHap1 = 65892;
constexpr int frameUploaderHap5 = 65893;
constexpr int frameUploaderHapY = 65894;

bool frameUploaderHasExtension(const char *wanted)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char *name = reinterpret_cast<const char *>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, wanted) == 0)
            return true;
    }
    return false;
}

bool frameUploaderHasS3tc()
{
    return frameUploaderHasExtension("GL_EXT_texture_compression_s3tc");
}

// Whether every pixel of rows of B, G, R, A bytes has alpha 255: the AND of a row's words holds
// the AND of its alpha bytes in its top byte (little-endian words)
bool frameUploaderAllOpaque(const uint8_t *rows, int32_t stride, int32_t width, int32_t height)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "alpha is the top byte of a B, G, R, A word");
    if (!rows || width <= 0 || height <= 0)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t *row = rows + static_cast<ptrdiff_t>(y) * stride;
        uint32_t all = 0xFFFFFFFFu;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, row + static_cast<size_t>(x) * 4, sizeof word);
            all &= word;
        }
        if ((all >> 24) != 0xFFu)
            return false;
    }
    return true;
}
} // namespace

CFrameUploader::CFrameUploader(CGLRender *render) : m_render(render)
{
    // ZV_YUV_CONVERSION=shader or cpu fixes where YUV pictures are converted, whatever the device
    if (const char *forced = std::getenv("ZV_YUV_CONVERSION")) {
        if (std::strcmp(forced, "shader") == 0)
            m_cpuMode = 0;
        else if (std::strcmp(forced, "cpu") == 0)
            m_cpuMode = 1;
    }
}

CFrameUploader::~CFrameUploader()
{
    sws_freeContext(m_scaler);
}

void CFrameUploader::releaseGL(bool contextAlive)
{
    for (PixelBuffer &b : m_pixelBuffers) {
        if (contextAlive) {
            if (b.fence)
                glDeleteSync(b.fence);
            if (b.name) {
                glBindBuffer(GL_PIXEL_UNPACK_BUFFER, b.name);
                glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
                glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
                glDeleteBuffers(1, &b.name);
            }
        }
        b = PixelBuffer();
    }
    // A new context is asked again
    m_persistentMapping = -1;
}

CFrameUploader::PixelBuffer *CFrameUploader::pixelBuffer(size_t size)
{
    // A software renderer's upload from a pixel buffer is the same copy as from memory, and the
    // fence of each upload flushes its queued drawing: there it is taken from memory
    const bool wanted = m_pixelBufferMode == 1 || (m_pixelBufferMode < 0 && !m_render->softwareDevice());
    if (!wanted)
        return nullptr;
    if (m_persistentMapping < 0)
        m_persistentMapping = frameUploaderHasExtension("GL_ARB_buffer_storage") ? 1 : 0;
    if (m_persistentMapping == 0)
        return nullptr;
    PixelBuffer &b = m_pixelBuffers[m_nextPixelBuffer];
    m_nextPixelBuffer = (m_nextPixelBuffer + 1) % 2;
    if (b.fence) {
        // The upload that read it last is done before the CPU writes again
        glClientWaitSync(b.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(b.fence);
        b.fence = nullptr;
    }
    if (b.name && b.size >= size)
        return &b;
    if (b.name) {
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, b.name);
        glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER);
        glDeleteBuffers(1, &b.name);
        b = PixelBuffer();
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glGenBuffers(1, &b.name);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, b.name);
    glBufferStorage(GL_PIXEL_UNPACK_BUFFER, static_cast<GLsizeiptr>(size), nullptr, flags);
    void *mapped = glGetError() == GL_NO_ERROR
                       ? glMapBufferRange(GL_PIXEL_UNPACK_BUFFER, 0, static_cast<GLsizeiptr>(size), flags)
                       : nullptr;
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    if (!mapped) {
        glDeleteBuffers(1, &b.name);
        b = PixelBuffer();
        m_persistentMapping = 0;
        return nullptr;
    }
    b.mapped = static_cast<uint8_t *>(mapped);
    b.size = size;
    return &b;
}

bool CFrameUploader::cpuConversion()
{
    if (m_cpuMode >= 0)
        return m_cpuMode == 1;
    return m_render->softwareDevice();
}

CFrameUploader::Path CFrameUploader::pathOf(const AVFrame *frame)
{
    switch (frame->format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        return PATH_YUV420;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
        return PATH_YUV422;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P:
        return PATH_YUV444;
    case AV_PIX_FMT_RGB24:
        return PATH_RGB24;
    case AV_PIX_FMT_BGR24:
        return PATH_BGR24;
    case AV_PIX_FMT_RGBA:
        return PATH_RGBA;
    case AV_PIX_FMT_BGRA:
        return PATH_BGRA;
    case AV_PIX_FMT_NV12:
        return PATH_NV12;
    case AV_PIX_FMT_YUYV422:
        return PATH_YUYV;
    case AV_PIX_FMT_UYVY422:
        return PATH_UYVY;
    case AV_PIX_FMT_NONE:
        return PATH_MAP;
    case frameUploaderHap1:
    case frameUploaderHap5:
    case frameUploaderHapY:
        return PATH_HAP;
    default:
    {
        if (yuvPlanesOf(frame->format).valid)
            return PATH_YUV_PLANES;
        // Other layouts with alpha (ARGB, 16-bit RGBA, ...) become BGRA on the CPU, alpha kept
        const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
        if (d && (d->flags & AV_PIX_FMT_FLAG_ALPHA) && !(d->flags & AV_PIX_FMT_FLAG_HWACCEL) &&
            sws_isSupportedInput(static_cast<AVPixelFormat>(frame->format)))
            return PATH_ALPHA_CPU;
        return PATH_NONE;
    }
    }
}

int32_t CFrameUploader::upload(AVFrame *frame, int64_t processor, const RenderTiming &timing, int64_t texture)
{
    if (!frame)
        return -1;
    TextureEntry *e = m_render->entry(texture);
    if (!e)
        return -1;
    e->processor = processor;
    e->timing = timing;
    // Set again by the uploads that fill the whole plane with an opaque picture
    e->opaque = false;
    // Hardware frames come down into memory first; their software copy is what is kept
    AVFrame *downloaded = nullptr;
    if (frame->hw_frames_ctx) {
        downloaded = av_frame_alloc();
        if (!downloaded || av_hwframe_transfer_data(downloaded, frame, 0) < 0) {
            av_frame_free(&downloaded);
            return -1;
        }
        av_frame_copy_props(downloaded, frame);
    }
    AVFrame *source = downloaded ? downloaded : frame;
    const Path path = pathOf(source);
    if (path == PATH_NONE) {
        av_frame_free(&downloaded);
        return 1;
    }
    if (source->width <= 0 || source->height <= 0 || !source->data[0]) {
        av_frame_free(&downloaded);
        return -1;
    }
    const bool interlaced = source->interlaced_frame != 0;
    // A deinterlacing processor is needed for the paths the GPU converts
    bool deinterlace = false;
    if (processor != 0 && interlaced) {
        if (!m_render->hasProcessor(processor)) {
            av_frame_free(&downloaded);
            return -1;
        }
        deinterlace = true;
    }
    // The entry takes the frame over; the previous one comes back if the upload fails
    AVFrame *previous = e->kept;
    e->kept = av_frame_alloc();
    if (!e->kept) {
        e->kept = previous;
        av_frame_free(&downloaded);
        return -1;
    }
    av_frame_move_ref(e->kept, source);
    av_frame_free(&downloaded);
    const int32_t result = run(path, e, e->kept, deinterlace, timing.fieldSelector);
    if (result != 0) {
        // Failed or left to the caller's conversion: the caller still owns its picture
        if (!frame->buf[0] && !frame->hw_frames_ctx)
            av_frame_move_ref(frame, e->kept);
        av_frame_free(&e->kept);
        e->kept = previous;
        return result;
    }
    if (previous)
        av_frame_free(&previous);
    if (e->kept->interlaced_frame && !frame->buf[0])
        av_frame_ref(frame, e->kept);
    return result;
}

int32_t CFrameUploader::run(Path path, TextureEntry *e, const AVFrame *f, bool deinterlace, int32_t selector)
{
    const bool threeTex = CEngineFlags::threeTexYuv.load();
    switch (path) {
    case PATH_YUV420:
    case PATH_YUV422:
        if (threeTex)
            return uploadPlanarRaw(e, f, path == PATH_YUV422, selector);
        return uploadYuv(e, f, deinterlace, selector);
    case PATH_YUV444:
        if (threeTex)
            return uploadYuv444(e, f, selector);
        return uploadYuv(e, f, deinterlace, selector);
    case PATH_NV12:
        if (threeTex)
            return uploadNv12(e, f, selector);
        return uploadYuv(e, f, deinterlace, selector);
    case PATH_YUV_PLANES:
        return uploadYuv(e, f, deinterlace, selector);
    case PATH_ALPHA_CPU: {
        // A picture that does not fit one to one is left to the caller's conversion
        const int32_t result = uploadYuvCpu(e, f);
        return result == -2 ? 1 : result;
    }
    case PATH_RGB24:
        return uploadPacked24(e, f, 12, selector);
    case PATH_BGR24:
        return uploadPacked24(e, f, 11, selector);
    case PATH_RGBA:
        return uploadRgba(e, f, 2, selector);
    case PATH_BGRA:
        return uploadRgba(e, f, 1, selector);
    case PATH_YUYV:
    case PATH_UYVY:
        return uploadPacked422(e, f, path == PATH_UYVY, deinterlace, selector);
    case PATH_MAP:
        return uploadMap(e, f);
    case PATH_HAP:
        return uploadHap(e, f);
    default:
        return 1;
    }
}

bool CFrameUploader::ensurePlane0For(TextureEntry *e, int32_t format, GLenum internalFormat, GLenum pixelFormat,
                                     GLenum type, int32_t swizzle)
{
    if (e->format != format)
        e->releasePlanes();
    return ensurePlane0(e, internalFormat, pixelFormat, type, swizzle);
}

bool CFrameUploader::ensurePlane0(TextureEntry *e, GLenum internalFormat, GLenum format, GLenum type, int32_t swizzle)
{
    return ensureTexture(&e->planes[0], &e->planeWidth[0], &e->planeHeight[0], e->width, e->height, internalFormat,
                         format, type, swizzle);
}

bool CFrameUploader::ensureTexture(GLuint *texture, int32_t *width, int32_t *height, int32_t wantWidth, int32_t wantHeight,
                                   GLenum internalFormat, GLenum format, GLenum type, int32_t swizzle)
{
    if (wantWidth <= 0 || wantHeight <= 0)
        return false;
    if (*texture && *width == wantWidth && *height == wantHeight)
        return true;
    if (*texture)
        glDeleteTextures(1, texture);
    *texture = 0;
    GLuint created = 0;
    glGenTextures(1, &created);
    glBindTexture(GL_TEXTURE_2D, created);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (swizzle == frameUploaderSwizzleL8) {
        const GLint mask[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, mask);
    } else if (swizzle == frameUploaderSwizzleL8A8) {
        const GLint mask[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, mask);
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), wantWidth, wantHeight, 0, format, type, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &created);
        return false;
    }
    *texture = created;
    *width = wantWidth;
    *height = wantHeight;
    return true;
}

void CFrameUploader::uploadRows(TextureEntry *e, GLuint texture, GLenum format, GLenum type, int32_t bytesPerTexel,
                                int32_t texelsPerRow, int32_t rows, const uint8_t *source, int32_t stride,
                                int32_t rowBytes, bool doubling, int32_t selector, int32_t x, int32_t y,
                                int32_t sourceRows, int32_t rowStep)
{
    if (rows <= 0 || texelsPerRow <= 0)
        return;
    if (sourceRows < 0)
        sourceRows = rows * rowStep;
    glBindTexture(GL_TEXTURE_2D, texture);
    const int32_t texelBytes = texelsPerRow * bytesPerTexel;
    // Straight from the frame when its rows need no rework
    if (!doubling && rowStep == 1 && stride > 0 && stride % bytesPerTexel == 0 && rowBytes == texelBytes) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / bytesPerTexel);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, texelsPerRow, rows, format, type, source);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    const size_t size = static_cast<size_t>(texelBytes) * static_cast<size_t>(rows);
    if (e->scratch.size() < size)
        e->scratch.resize(size);
    const int32_t copyBytes = std::min(rowBytes, texelBytes);
    for (int32_t i = 0; i < rows; ++i) {
        int32_t row = i * rowStep;
        if (doubling) {
            // Line doubling: the even field for selector 0, the odd field otherwise
            row = selector == 0 ? i - (i % 2) : i + 1 - (i % 2);
            row *= rowStep;
        }
        row = std::min(row, sourceRows - 1);
        uint8_t *to = e->scratch.data() + static_cast<size_t>(i) * texelBytes;
        std::memcpy(to, source + static_cast<ptrdiff_t>(row) * stride, static_cast<size_t>(copyBytes));
        if (copyBytes < texelBytes)
            std::memset(to + copyBytes, 0, static_cast<size_t>(texelBytes - copyBytes));
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, texelsPerRow, rows, format, type, e->scratch.data());
}

int32_t CFrameUploader::uploadYuv(TextureEntry *e, const AVFrame *f, bool deinterlace, int32_t selector)
{
    if (!deinterlace && cpuConversion()) {
        const int32_t result = uploadYuvCpu(e, f);
        if (result != -2)
            return result;
    }
    return uploadYuvGpu(e, f, deinterlace, selector);
}

int32_t CFrameUploader::uploadYuvGpu(TextureEntry *e, const AVFrame *f, bool deinterlace, int32_t selector)
{
    const YuvPlanes layout = yuvPlanesOf(f->format);
    if (!layout.valid || !f->data[1] || (!layout.pairedChroma && !f->data[2]) ||
        (layout.alphaPlane >= 0 && !f->data[layout.alphaPlane]))
        return -1;
    if (e->format != 1)
        e->releasePlanes();
    const int32_t w = f->width;
    const int32_t h = f->height;
    const int32_t cw = -((-w) >> layout.chromaShiftX);
    const int32_t ch = -((-h) >> layout.chromaShiftY);
    const bool wide = layout.bytesPerSample == 2;
    const GLenum type = wide ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE;
    const GLenum one = wide ? GL_R16 : GL_R8;
    const GLenum two = wide ? GL_RG16 : GL_RG8;
    const int32_t sample = layout.bytesPerSample;
    // The staging planes are kept while the pixel format stays
    e->useStagingFormat(100000 + f->format);
    if (!ensureTexture(&e->staging[0], &e->stagingWidth[0], &e->stagingHeight[0], w, h, one, GL_RED, type,
                       frameUploaderSwizzleNone))
        return -2;
    uploadRows(e, e->staging[0], GL_RED, type, sample, w, h, f->data[0], f->linesize[0], w * sample, deinterlace,
               selector, 0, 0, h);
    if (layout.pairedChroma) {
        if (!ensureTexture(&e->staging[1], &e->stagingWidth[1], &e->stagingHeight[1], cw, ch, two, GL_RG, type,
                           frameUploaderSwizzleNone))
            return -2;
        uploadRows(e, e->staging[1], GL_RG, type, 2 * sample, cw, ch, f->data[1], f->linesize[1], 2 * cw * sample,
                   deinterlace, selector, 0, 0, ch);
    } else {
        for (int plane = 1; plane <= 2; ++plane) {
            if (!ensureTexture(&e->staging[plane], &e->stagingWidth[plane], &e->stagingHeight[plane], cw, ch, one, GL_RED,
                               type, frameUploaderSwizzleNone))
                return -2;
            uploadRows(e, e->staging[plane], GL_RED, type, sample, cw, ch, f->data[plane], f->linesize[plane], cw * sample,
                       deinterlace, selector, 0, 0, ch);
        }
    }
    if (layout.alphaPlane >= 0) {
        if (!ensureTexture(&e->staging[3], &e->stagingWidth[3], &e->stagingHeight[3], w, h, one, GL_RED, type,
                           frameUploaderSwizzleNone))
            return -2;
        uploadRows(e, e->staging[3], GL_RED, type, sample, w, h, f->data[layout.alphaPlane], f->linesize[layout.alphaPlane],
                   w * sample, deinterlace, selector, 0, 0, h);
    }
    if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    YuvConversionPass pass;
    pass.colour = yuvColourOf(f);
    const float scale = yuvSampleScale(layout, pass.colour.fullRange);
    pass.scale[0] = pass.scale[1] = pass.scale[2] = scale;
    pass.scale[3] = yuvSampleScale(layout, true);
    pass.chromaDiv[0] = static_cast<float>(1 << layout.chromaShiftX);
    pass.chromaDiv[1] = static_cast<float>(1 << layout.chromaShiftY);
    pass.pairedChroma = layout.pairedChroma;
    pass.alpha = layout.alphaPlane >= 0;
    if (!m_render->convertIntoPlane0(e, "YuvPlanesToRgb", pass))
        return -1;
    e->format = 1;
    // The conversion draws every pixel of the plane, alpha 1 unless the frame has an alpha plane
    e->opaque = !pass.alpha;
    return 0;
}

int32_t CFrameUploader::uploadYuvCpu(TextureEntry *e, const AVFrame *f)
{
    const int32_t w = f->width;
    const int32_t h = f->height;
    if (w <= 0 || h <= 0 || w != e->width || h != e->height)
        return -2;
    const AVPixelFormat format = static_cast<AVPixelFormat>(f->format);
    if (!sws_isSupportedInput(format))
        return -2;
    // Exact rounding: the fast table converter is up to 3 codes off for deep pictures
    const int flags = SWS_POINT | (yuvPlanesOf(format).depth > 8 ? SWS_ACCURATE_RND : 0);
    m_scaler = sws_getCachedContext(m_scaler, w, h, format, w, h, AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return -2;
    yuvColourSetScaler(m_scaler, yuvColourOf(f));
    if (e->format != 1)
        e->releasePlanes();
    if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    // The SIMD converters write whole blocks of pixels: rows of a multiple of 32 pixels, and a
    // spare row
    const int32_t rowPixels = (w + 31) & ~31;
    const size_t size = static_cast<size_t>(rowPixels) * static_cast<size_t>(h + 1) * 4;
    // The conversion writes into a mapped pixel buffer, which the upload reads; else into memory
    // of our own
    PixelBuffer *buffer = pixelBuffer(size);
    if (!buffer && m_converted.size() < size)
        m_converted.resize(size);
    uint8_t *to[4] = {buffer ? buffer->mapped : m_converted.data(), nullptr, nullptr, nullptr};
    const int toStride[4] = {rowPixels * 4, 0, 0, 0};
    if (sws_scale(m_scaler, f->data, f->linesize, 0, h, to, toStride) != h)
        return -1;
    glBindTexture(GL_TEXTURE_2D, e->planes[0]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    if (buffer) {
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer->name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        buffer->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, m_converted.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e->format = 1;
    // The whole plane, alpha 255 where the frame's format has no alpha of its own
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(format);
    e->opaque = d && !(d->flags & AV_PIX_FMT_FLAG_ALPHA) && w == e->planeWidth[0] && h == e->planeHeight[0];
    return 0;
}

int32_t CFrameUploader::uploadPlanarRaw(TextureEntry *e, const AVFrame *f, bool chromaEvenRows, int32_t selector)
{
    if (!f->data[1] || !f->data[2])
        return -1;
    if (e->format != 3)
        e->releasePlanes();
    const bool interlaced = f->interlaced_frame != 0;
    const int32_t w = std::min(f->width & ~1, e->width);
    const int32_t h = std::min(f->height & ~1, e->height);
    if (!ensurePlane0(e, GL_R8, GL_RED, GL_UNSIGNED_BYTE, frameUploaderSwizzleL8) ||
        !ensureTexture(&e->planes[1], &e->planeWidth[1], &e->planeHeight[1], std::max(1, e->width / 2),
                       std::max(1, e->height / 2), GL_R8, GL_RED, GL_UNSIGNED_BYTE, frameUploaderSwizzleL8) ||
        !ensureTexture(&e->planes[2], &e->planeWidth[2], &e->planeHeight[2], std::max(1, e->width / 2),
                       std::max(1, e->height / 2), GL_R8, GL_RED, GL_UNSIGNED_BYTE, frameUploaderSwizzleL8))
        return -1;
    const int32_t step = chromaEvenRows ? 2 : 1;
    const int32_t chromaRows = chromaEvenRows ? f->height : (f->height + 1) / 2;
    uploadRows(e, e->planes[0], GL_RED, GL_UNSIGNED_BYTE, 1, w, h, f->data[0], f->linesize[0], w, interlaced, selector, 0,
               0, f->height);
    const int32_t cw = std::min(w / 2, e->planeWidth[1]);
    const int32_t ch = std::min(h / 2, e->planeHeight[1]);
    uploadRows(e, e->planes[1], GL_RED, GL_UNSIGNED_BYTE, 1, cw, ch, f->data[1], f->linesize[1], cw, false, 0, 0, 0,
               chromaRows, step);
    uploadRows(e, e->planes[2], GL_RED, GL_UNSIGNED_BYTE, 1, cw, ch, f->data[2], f->linesize[2], cw, false, 0, 0, 0,
               chromaRows, step);
    e->format = 3;
    return 0;
}

int32_t CFrameUploader::uploadYuv444(TextureEntry *e, const AVFrame *f, int32_t selector)
{
    if (!f->data[1] || !f->data[2])
        return -1;
    if (!ensurePlane0For(e, 13, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    const int32_t w = std::min(f->width, e->width);
    const int32_t h = std::min(f->height, e->height);
    const bool interlaced = f->interlaced_frame != 0;
    // Each texture row holds the Y, U and V rows of one picture row side by side
    const int32_t texelBytes = e->width * 4;
    const size_t size = static_cast<size_t>(texelBytes) * static_cast<size_t>(h);
    std::vector<uint8_t> &rows = e->scratch;
    rows.assign(size, 0);
    for (int32_t i = 0; i < h; ++i) {
        int32_t row = i;
        if (interlaced)
            row = std::min(selector == 0 ? i - (i % 2) : i + 1 - (i % 2), f->height - 1);
        uint8_t *to = rows.data() + static_cast<size_t>(i) * texelBytes;
        for (int plane = 0; plane < 3; ++plane)
            std::memcpy(to + plane * w, f->data[plane] + static_cast<ptrdiff_t>(row) * f->linesize[plane],
                        static_cast<size_t>(w));
    }
    glBindTexture(GL_TEXTURE_2D, e->planes[0]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e->width, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    e->format = 13;
    return 0;
}

int32_t CFrameUploader::uploadPacked24(TextureEntry *e, const AVFrame *f, int32_t code, int32_t selector)
{
    if (e->format != code)
        e->releasePlanes();
    if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    const int32_t w = std::min(f->width, e->width);
    const int32_t h = std::min(f->height, e->height);
    // 3-byte pixels back to back in 32-bit texels
    const int32_t texels = std::min((3 * w + 3) / 4, e->width);
    uploadRows(e, e->planes[0], GL_BGRA, GL_UNSIGNED_BYTE, 4, texels, h, f->data[0], f->linesize[0], 3 * w,
               f->interlaced_frame != 0, selector, 0, 0, f->height);
    e->format = code;
    return 0;
}

int32_t CFrameUploader::uploadRgba(TextureEntry *e, const AVFrame *f, int32_t code, int32_t selector)
{
    if (e->format != code && !(e->format == 1 && code == 2) && !(e->format == 2 && code == 1))
        e->releasePlanes();
    if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = std::min(f->width, e->width);
    int32_t h = std::min(f->height, e->height);
    if (f->crop_right != 0 && f->crop_bottom != 0) {
        // A part picture placed at (crop left, crop top) of a whole of crop right x crop bottom;
        // the rest of the texture keeps its content
        const size_t left = f->crop_left;
        const size_t top = f->crop_top;
        if (f->crop_right > static_cast<size_t>(e->width) || f->crop_bottom > static_cast<size_t>(e->height) ||
            left + static_cast<size_t>(f->width) > f->crop_right || top + static_cast<size_t>(f->height) > f->crop_bottom)
            return -1;
        x = static_cast<int32_t>(left);
        y = static_cast<int32_t>(top);
        w = f->width;
        h = f->height;
    }
    uploadRows(e, e->planes[0], GL_BGRA, GL_UNSIGNED_BYTE, 4, w, h, f->data[0], f->linesize[0], 4 * w,
               f->interlaced_frame != 0, selector, x, y, f->height);
    e->format = code;
    // A B, G, R, A picture over the whole plane whose every row has alpha 255 (line doubling
    // repeats the frame's own rows)
    e->opaque = code == 1 && x == 0 && y == 0 && w == e->planeWidth[0] && h == e->planeHeight[0] &&
                frameUploaderAllOpaque(f->data[0], f->linesize[0], w, f->height);
    return 0;
}

int32_t CFrameUploader::uploadNv12(TextureEntry *e, const AVFrame *f, int32_t selector)
{
    if (!f->data[1])
        return -1;
    const int32_t w = f->width & ~1;
    const int32_t h = f->height & ~1;
    if (w <= 0 || h <= 0)
        return -1;
    // Stored raw: luminance and a luminance-alpha chroma plane for the NV12 technique
    if (!ensurePlane0For(e, 7, GL_R8, GL_RED, GL_UNSIGNED_BYTE, frameUploaderSwizzleL8) ||
        !ensureTexture(&e->planes[1], &e->planeWidth[1], &e->planeHeight[1], std::max(1, e->width / 2),
                       std::max(1, e->height / 2), GL_RG8, GL_RG, GL_UNSIGNED_BYTE, frameUploaderSwizzleL8A8))
        return -1;
    const int32_t lw = std::min(w, e->width);
    const int32_t lh = std::min(h, e->height);
    uploadRows(e, e->planes[0], GL_RED, GL_UNSIGNED_BYTE, 1, lw, lh, f->data[0], f->linesize[0], lw,
               f->interlaced_frame != 0, selector, 0, 0, f->height);
    const int32_t cw = std::min(lw / 2, e->planeWidth[1]);
    const int32_t ch = std::min(lh / 2, e->planeHeight[1]);
    uploadRows(e, e->planes[1], GL_RG, GL_UNSIGNED_BYTE, 2, cw, ch, f->data[1], f->linesize[1], 2 * cw, false, 0, 0, 0,
               (f->height + 1) / 2);
    e->format = 7;
    return 0;
}

int32_t CFrameUploader::uploadPacked422(TextureEntry *e, const AVFrame *f, bool uyvy, bool deinterlace, int32_t selector)
{
    const int32_t w = f->width & ~1;
    const int32_t h = f->height & ~1;
    if (w <= 0 || h <= 0)
        return -1;
    if (CEngineFlags::threeTexYuv.load()) {
        const int32_t code = uyvy ? 6 : 5;
        if (e->format != 5 && e->format != 6)
            e->releasePlanes();
        if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
            return -1;
        const int32_t pw = std::min(w, e->width & ~1);
        const int32_t ph = std::min(h, e->height);
        uploadRows(e, e->planes[0], GL_BGRA, GL_UNSIGNED_BYTE, 4, pw / 2, ph, f->data[0], f->linesize[0], 2 * pw,
                   f->interlaced_frame != 0, selector, 0, 0, f->height);
        e->format = code;
        return 0;
    }
    if (e->format != 1)
        e->releasePlanes();
    e->useStagingFormat(422);
    if (!ensureTexture(&e->staging[0], &e->stagingWidth[0], &e->stagingHeight[0], w / 2, h, m_render->pictureFormat(), GL_BGRA,
                       GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    uploadRows(e, e->staging[0], GL_BGRA, GL_UNSIGNED_BYTE, 4, w / 2, h, f->data[0], f->linesize[0], 2 * w, deinterlace,
               selector, 0, 0, f->height);
    if (!ensurePlane0(e, m_render->pictureFormat(), GL_BGRA, GL_UNSIGNED_BYTE, frameUploaderSwizzleNone))
        return -1;
    YuvConversionPass pass;
    pass.colour = yuvColourOf(f);
    pass.packedWidth = static_cast<float>(w);
    if (!m_render->convertIntoPlane0(e, uyvy ? "Uyvy422ToRgb" : "Yuyv422ToRgb", pass))
        return -1;
    e->format = 1;
    return 0;
}

int32_t CFrameUploader::uploadMap(TextureEntry *e, const AVFrame *f)
{
    // Two 32-bit floats per pixel
    if (f->linesize[0] < f->width * 8)
        return -1;
    if (!ensurePlane0For(e, 10, GL_RG32F, GL_RG, GL_FLOAT, frameUploaderSwizzleNone))
        return -1;
    const int32_t w = std::min(f->width, e->width);
    const int32_t h = std::min(f->height, e->height);
    uploadRows(e, e->planes[0], GL_RG, GL_FLOAT, 8, w, h, f->data[0], f->linesize[0], 8 * w, false, 0);
    e->format = 10;
    return 0;
}

int32_t CFrameUploader::uploadHap(TextureEntry *e, const AVFrame *f)
{
    static const bool s3tc = frameUploaderHasS3tc();
    if (!s3tc)
        return -1;
    const bool dxt1 = f->format == frameUploaderHap1;
    const int32_t code = f->format == frameUploaderHapY ? 9 : 1;
    if (e->format != code)
        e->releasePlanes();
    const GLenum internal = dxt1 ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    const int32_t blockBytes = dxt1 ? 8 : 16;
    const int32_t w = e->width;
    const int32_t h = e->height;
    const int32_t blocksWide = (w + 3) / 4;
    const int32_t blocksHigh = (h + 3) / 4;
    const int32_t rowBytes = blocksWide * blockBytes;
    // Block rows at half the line size (DXT1) or the line size (DXT5) of a 32-bit frame of the
    // picture's size; a frame whose line size is the block row itself is taken as it is
    int32_t pitch = f->linesize[0];
    if (dxt1 && f->linesize[0] >= 2 * rowBytes)
        pitch = f->linesize[0] / 2;
    if (pitch < rowBytes)
        return -1;
    const int32_t sourceBlockRows = std::min(blocksHigh, (f->height + 3) / 4);
    const size_t needed = static_cast<size_t>(sourceBlockRows - 1) * static_cast<size_t>(pitch) + static_cast<size_t>(rowBytes);
    if (f->buf[0] && (f->buf[0]->data > f->data[0] || f->buf[0]->size < needed + static_cast<size_t>(f->data[0] - f->buf[0]->data)))
        return -1;
    std::vector<uint8_t> blocks(static_cast<size_t>(rowBytes) * static_cast<size_t>(blocksHigh));
    for (int32_t row = 0; row < sourceBlockRows; ++row)
        std::memcpy(blocks.data() + static_cast<size_t>(row) * rowBytes, f->data[0] + static_cast<ptrdiff_t>(row) * pitch,
                    static_cast<size_t>(rowBytes));
    if (!e->planes[0]) {
        glGenTextures(1, &e->planes[0]);
        glBindTexture(GL_TEXTURE_2D, e->planes[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glBindTexture(GL_TEXTURE_2D, e->planes[0]);
    while (glGetError() != GL_NO_ERROR) {
    }
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, static_cast<GLsizei>(blocks.size()), blocks.data());
    if (glGetError() != GL_NO_ERROR)
        return -1;
    e->planeWidth[0] = w;
    e->planeHeight[0] = h;
    e->format = code;
    return 0;
}
