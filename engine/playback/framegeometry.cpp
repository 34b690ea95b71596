#include "framegeometry.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstring>

FrameOrientation displayMatrixOrientation(const int32_t matrix[9])
{
    double theta = -std::round(av_display_rotation_get(matrix));
    theta -= 360.0 * std::floor(theta / 360.0 + 0.9 / 360.0);
    if (std::fabs(theta - 90.0) < 1.0)
        return matrix[3] > 0 ? ORIENT_CCLOCK_FLIP : ORIENT_CLOCK;
    if (std::fabs(theta - 270.0) < 1.0)
        return matrix[3] < 0 ? ORIENT_CLOCK_FLIP : ORIENT_CCLOCK;
    if (std::fabs(theta - 180.0) < 1.0 || std::fabs(theta) < 1.0) {
        const bool h = matrix[0] < 0;
        const bool v = matrix[4] < 0;
        if (h && v)
            return ORIENT_HVFLIP;
        if (h)
            return ORIENT_HFLIP;
        if (v)
            return ORIENT_VFLIP;
    }
    return ORIENT_NONE;
}

FrameOrientation streamOrientation(const AVStream *stream)
{
    if (!stream)
        return ORIENT_NONE;
    size_t size = 0;
    const uint8_t *data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t))
        return ORIENT_NONE;
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof(matrix));
    return displayMatrixOrientation(matrix);
}

bool orientationSwapsSize(FrameOrientation o)
{
    return o == ORIENT_CLOCK || o == ORIENT_CCLOCK || o == ORIENT_CLOCK_FLIP || o == ORIENT_CCLOCK_FLIP;
}

namespace {
// Copies one plane of units of unitBytes bytes, turned: out (x, y) takes in (sx, sy).
void framegeometryTurnPlane(const uint8_t *in, int inStride, int inW, int inH, uint8_t *out, int outStride, int outW,
                            int outH, int unitBytes, FrameOrientation o)
{
    for (int y = 0; y < outH; ++y) {
        uint8_t *to = out + static_cast<ptrdiff_t>(y) * outStride;
        for (int x = 0; x < outW; ++x) {
            int sx = x;
            int sy = y;
            switch (o) {
            case ORIENT_CLOCK:
                sx = y;
                sy = inH - 1 - x;
                break;
            case ORIENT_CCLOCK:
                sx = inW - 1 - y;
                sy = x;
                break;
            case ORIENT_CCLOCK_FLIP:
                sx = y;
                sy = x;
                break;
            case ORIENT_CLOCK_FLIP:
                sx = inW - 1 - y;
                sy = inH - 1 - x;
                break;
            case ORIENT_HFLIP:
                sx = inW - 1 - x;
                break;
            case ORIENT_VFLIP:
                sy = inH - 1 - y;
                break;
            case ORIENT_HVFLIP:
                sx = inW - 1 - x;
                sy = inH - 1 - y;
                break;
            default:
                break;
            }
            std::memcpy(to + static_cast<ptrdiff_t>(x) * unitBytes,
                        in + static_cast<ptrdiff_t>(sy) * inStride + static_cast<ptrdiff_t>(sx) * unitBytes,
                        static_cast<size_t>(unitBytes));
        }
    }
}
} // namespace

AVFrame *orientedFrame(const AVFrame *frame, FrameOrientation o)
{
    if (!frame || o == ORIENT_NONE || frame->hw_frames_ctx)
        return nullptr;
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!d || (d->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL)))
        return nullptr;
    const bool swap = orientationSwapsSize(o);
    if (swap && d->log2_chroma_w != d->log2_chroma_h)
        return nullptr;
    // Each plane's unit: the bytes of one pixel position of that plane
    int unit[4] = {0, 0, 0, 0};
    for (int i = 0; i < d->nb_components; ++i) {
        const AVComponentDescriptor &c = d->comp[i];
        if (unit[c.plane] == 0)
            unit[c.plane] = c.step;
        else if (unit[c.plane] != c.step)
            return nullptr;
    }
    // Packed 4:2:2 (two pixels share a unit) cannot be turned unit by unit
    if (d->log2_chroma_w != 0 && !(d->flags & AV_PIX_FMT_FLAG_PLANAR))
        return nullptr;
    AVFrame *out = av_frame_alloc();
    if (!out)
        return nullptr;
    out->format = frame->format;
    out->width = swap ? frame->height : frame->width;
    out->height = swap ? frame->width : frame->height;
    if (av_frame_get_buffer(out, 0) < 0 || av_frame_copy_props(out, frame) < 0) {
        av_frame_free(&out);
        return nullptr;
    }
    for (int plane = 0; plane < 4 && unit[plane]; ++plane) {
        const bool chroma = (plane == 1 || plane == 2) && !(d->flags & AV_PIX_FMT_FLAG_RGB);
        const int sw = chroma ? -((-frame->width) >> d->log2_chroma_w) : frame->width;
        const int sh = chroma ? -((-frame->height) >> d->log2_chroma_h) : frame->height;
        const int ow = swap ? sh : sw;
        const int oh = swap ? sw : sh;
        framegeometryTurnPlane(frame->data[plane], frame->linesize[plane], sw, sh, out->data[plane], out->linesize[plane],
                               ow, oh, unit[plane], o);
    }
    return out;
}

const AVCodec *videoDecoderFor(const AVStream *stream)
{
    if (!stream)
        return nullptr;
    const AVCodecID id = stream->codecpar->codec_id;
    if (id == AV_CODEC_ID_VP9 || id == AV_CODEC_ID_VP8) {
        const AVDictionaryEntry *alpha = av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
        if (alpha && std::strcmp(alpha->value, "1") == 0) {
            if (const AVCodec *vpx = avcodec_find_decoder_by_name(id == AV_CODEC_ID_VP9 ? "libvpx-vp9" : "libvpx"))
                return vpx;
        }
    }
    return avcodec_find_decoder(id);
}
