#include "yuvcolour.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

namespace {
bool yuvColourJpegFormat(int32_t format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P ||
           format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
}
} // namespace

YuvColour yuvColourOf(int32_t colorspace, int32_t colorRange, int32_t pixelFormat, int32_t height)
{
    YuvColour c;
    switch (colorspace) {
    case AVCOL_SPC_BT709:
        c.matrix = AVCOL_SPC_BT709;
        break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        c.matrix = AVCOL_SPC_BT470BG;
        break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        c.matrix = AVCOL_SPC_BT2020_NCL;
        break;
    case AVCOL_SPC_SMPTE240M:
        c.matrix = AVCOL_SPC_SMPTE240M;
        break;
    case AVCOL_SPC_FCC:
        c.matrix = AVCOL_SPC_FCC;
        break;
    default:
        c.matrix = height > 576 ? AVCOL_SPC_BT709 : AVCOL_SPC_BT470BG;
        break;
    }
    c.fullRange = colorRange == AVCOL_RANGE_JPEG ||
                  (colorRange != AVCOL_RANGE_MPEG && yuvColourJpegFormat(pixelFormat));
    return c;
}

YuvColour yuvColourOf(const AVFrame *frame)
{
    return yuvColourOf(frame->colorspace, frame->color_range, frame->format, frame->height);
}

void yuvToRgbMatrix(const YuvColour &colour, float matrix[16])
{
    double kr = 0.299;
    double kb = 0.114;
    switch (colour.matrix) {
    case AVCOL_SPC_BT709:
        kr = 0.2126;
        kb = 0.0722;
        break;
    case AVCOL_SPC_BT2020_NCL:
        kr = 0.2627;
        kb = 0.0593;
        break;
    case AVCOL_SPC_SMPTE240M:
        kr = 0.212;
        kb = 0.087;
        break;
    case AVCOL_SPC_FCC:
        kr = 0.30;
        kb = 0.11;
        break;
    default:
        break;
    }
    const double kg = 1.0 - kr - kb;
    // Limited range: luma 16..235, chroma 16..240 around 128
    const double ys = colour.fullRange ? 1.0 : 255.0 / 219.0;
    const double yo = colour.fullRange ? 0.0 : -16.0 / 219.0;
    const double cs = colour.fullRange ? 1.0 : 255.0 / 224.0;
    const double co = colour.fullRange ? -128.0 / 255.0 : -128.0 / 224.0;
    const double rv = 2.0 * (1.0 - kr);
    const double gu = 2.0 * kb * (1.0 - kb) / kg;
    const double gv = 2.0 * kr * (1.0 - kr) / kg;
    const double bu = 2.0 * (1.0 - kb);
    const double m[16] = {ys, ys, ys, 0.0,
                          0.0, -gu * cs, bu * cs, 0.0,
                          rv * cs, -gv * cs, 0.0, 0.0,
                          yo + rv * co, yo - (gu + gv) * co, yo + bu * co, 1.0};
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(m[i]);
}

YuvPlanes yuvPlanesOf(int32_t pixelFormat)
{
    YuvPlanes p;
    const AVPixFmtDescriptor *d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pixelFormat));
    if (!d)
        return p;
    const uint64_t refused = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                             AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BE | AV_PIX_FMT_FLAG_FLOAT;
    if ((d->flags & refused) || d->nb_components < 3)
        return p;
    const int bytes = d->comp[0].depth > 8 ? 2 : 1;
    for (int i = 0; i < d->nb_components; ++i) {
        const AVComponentDescriptor &c = d->comp[i];
        // One sample per step in its plane (planar), or U and V side by side in one plane
        if (c.depth != d->comp[0].depth || c.shift != d->comp[0].shift || c.depth > 16)
            return p;
        if (c.step != bytes && !(c.step == 2 * bytes && (i == 1 || i == 2) && d->comp[1].plane == d->comp[2].plane))
            return p;
    }
    if (d->comp[0].plane != 0 || d->comp[1].plane != 1)
        return p;
    p.pairedChroma = d->comp[2].plane == 1;
    if (p.pairedChroma && (d->comp[1].offset != 0 || d->comp[2].offset != bytes))
        return p;
    if (!p.pairedChroma && d->comp[2].plane != 2)
        return p;
    if (d->nb_components == 4) {
        if (!(d->flags & AV_PIX_FMT_FLAG_ALPHA))
            return p;
        p.alphaPlane = d->comp[3].plane;
    }
    p.chromaShiftX = d->log2_chroma_w;
    p.chromaShiftY = d->log2_chroma_h;
    p.bytesPerSample = bytes;
    p.depth = d->comp[0].depth;
    p.shift = d->comp[0].shift;
    p.valid = true;
    return p;
}

float yuvSampleScale(const YuvPlanes &planes, bool fullRange)
{
    if (planes.bytesPerSample == 1)
        return 1.0f;
    // The sample's code: stored value >> shift
    const double code = 65535.0 / static_cast<double>(1 << planes.shift);
    if (fullRange)
        return static_cast<float>(code / static_cast<double>((1 << planes.depth) - 1));
    // Limited range codes are the 8-bit ones times 2^(depth - 8)
    return static_cast<float>(code / static_cast<double>(1 << (planes.depth - 8)) / 255.0);
}
