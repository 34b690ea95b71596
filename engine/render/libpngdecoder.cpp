#include "libpngdecoder.h"

#include "engine/core/cenginelog.h"
#include "picturelimits.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
void libpngError(png_structp png, png_const_charp message)
{
    CEngineLog::logToHost("libpng error: %s", message ? message : "");
    png_longjmp(png, 1);
}

void libpngWarning(png_structp, png_const_charp) {}

void libpngRead(png_structp png, png_bytep out, png_size_t length)
{
    LibpngDecoder *decoder = static_cast<LibpngDecoder *>(png_get_io_ptr(png));
    if (!decoder || decoder->readFromBuffer(out, length) != length)
        png_error(png, "Read Error");
}
} // namespace

LibpngDecoder::~LibpngDecoder()
{
    Close();
}

size_t LibpngDecoder::readFromBuffer(uint8_t *out, size_t length)
{
    if (m_readPosition > m_buffer.size() || m_buffer.size() - m_readPosition < length)
        return 0;
    std::memcpy(out, m_buffer.data() + m_readPosition, length);
    m_readPosition += length;
    return length;
}

void LibpngDecoder::destroyStructures()
{
    if (m_png) {
        png_structp png = static_cast<png_structp>(m_png);
        png_infop info = static_cast<png_infop>(m_info);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    m_png = nullptr;
    m_info = nullptr;
}

bool LibpngDecoder::Open(const char *path)
{
    if (!startOpen(path))
        return false;
    m_file = openMeasured();
    if (!m_file)
        return false;
    if (m_fileSize <= 0) {
        Close();
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, libpngError, libpngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    m_png = png;
    m_info = info;
    if (!png || !info) {
        Close();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        Close();
        return false;
    }
    png_init_io(png, m_file);
    // libpng refuses larger pictures itself, while reading the header
    png_set_user_limits(png, static_cast<png_uint_32>(PictureLimits::kMaxSide),
                        static_cast<png_uint_32>(PictureLimits::kMaxSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    int bytesPerPixel = 0;
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        m_pixelFormat = AV_PIX_FMT_GRAY8;
        bytesPerPixel = 1;
        break;
    case PNG_COLOR_TYPE_RGB:
        m_pixelFormat = AV_PIX_FMT_RGB24;
        bytesPerPixel = 3;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        m_pixelFormat = AV_PIX_FMT_YA8;
        bytesPerPixel = 2;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        m_pixelFormat = AV_PIX_FMT_RGBA;
        bytesPerPixel = 4;
        break;
    default: {
        char message[64];
        std::snprintf(message, sizeof(message), "unsupport pixel type %d", colorType);
        png_error(png, message);
    }
    }
    if (!PictureLimits::fits(width, height, bytesPerPixel))
        png_error(png, "Image is too large to process with libpng");
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    return true;
}

bool LibpngDecoder::Buffer()
{
    if (!m_file || !m_png)
        return false;
    const long position = std::ftell(m_file);
    if (position < 0 || position > m_fileSize)
        return false;
    const size_t rest = static_cast<size_t>(m_fileSize - position);
    m_buffer.resize(rest);
    m_readPosition = 0;
    return std::fread(m_buffer.data(), 1, rest, m_file) == rest;
}

bool LibpngDecoder::Decode(AVFrame **out)
{
    if (!out || !m_png || !m_info)
        return false;
    png_structp png = static_cast<png_structp>(m_png);
    png_infop info = static_cast<png_infop>(m_info);
    AVFrame *volatile frame = av_frame_alloc();
    if (frame) {
        frame->width = m_width;
        frame->height = m_height;
        frame->format = m_pixelFormat;
        if (av_frame_get_buffer(frame, 0) < 0) {
            AVFrame *dead = frame;
            av_frame_free(&dead);
            frame = nullptr;
        }
    }
    if (!frame) {
        const char *name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(m_pixelFormat));
        CEngineLog::logToHost("libpng create avframe failed,w=%d h=%d format=%s", m_width, m_height, name ? name : "");
        return false;
    }
    png_bytep *volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        AVFrame *dead = frame;
        av_frame_free(&dead);
        CEngineLog::logToHost("libpng decode %s failed", m_path.c_str());
        return false;
    }
    png_set_read_fn(png, this, libpngRead);
    // Low bit depths become 8 bits, 16-bit channels are cut to 8: the frame's format holds
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    if (static_cast<png_size_t>(frame->linesize[0]) < rowBytes)
        png_error(png, "Image is too high to process with libpng");
    rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(m_height)));
    if (!rows)
        png_error(png, "malloc failed with libpng");
    for (int32_t y = 0; y < m_height; ++y)
        rows[y] = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    frame->pts = m_pts;
    *out = frame;
    return true;
}

void LibpngDecoder::Close()
{
    destroyStructures();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_readPosition = 0;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool writeBlankPng(FILE *file, int32_t width, int32_t height)
{
    if (!file || width <= 0 || height <= 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, libpngError, libpngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before the jump point: nothing the jump skips owns memory
    std::vector<png_byte> row(static_cast<size_t>(width) * 4, 0);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
