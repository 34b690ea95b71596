#pragma once

#include <cstdint>

struct AVFrame;

// How the YUV samples of a frame become RGB: the matrix and range its stream reports, with the
// usual defaults where it reports none.
struct YuvColour
{
    // FFmpeg's colour-space code of the matrix used (BT.601 as AVCOL_SPC_BT470BG, BT.709,
    // BT.2020 non-constant luminance, SMPTE 240M, FCC)
    int32_t matrix = 5;
    bool fullRange = false;
};

// The matrix and range of the frame. An unspecified matrix is BT.601 up to 576 lines and BT.709
// above; an unspecified range is limited, except for the JPEG ("yuvj") formats.
YuvColour yuvColourOf(const AVFrame *frame);
YuvColour yuvColourOf(int32_t colorspace, int32_t colorRange, int32_t pixelFormat, int32_t height);

// Column-major 4x4 matrix taking (y, u, v, 1), each an 8-bit code divided by 255, to RGB in 0..1.
void yuvToRgbMatrix(const YuvColour &colour, float matrix[16]);

// Where the samples of a planar or semi-planar YUV format lie, for the GPU conversion.
struct YuvPlanes
{
    bool valid = false;
    // Chroma subsampling as shifts of the luma coordinates
    int32_t chromaShiftX = 0;
    int32_t chromaShiftY = 0;
    // U and V interleaved in one plane (NV12, P010)
    bool pairedChroma = false;
    // Plane of the alpha samples, -1 without alpha
    int32_t alphaPlane = -1;
    // 1 or 2 bytes per sample
    int32_t bytesPerSample = 1;
    // Significant bits, and how far they sit above bit 0 in a 16-bit sample
    int32_t depth = 8;
    int32_t shift = 0;
};

// The layout of the pixel format; not valid for RGB, packed, big-endian, palette and grey formats.
YuvPlanes yuvPlanesOf(int32_t pixelFormat);

// The factor that takes a sample read from a normalised texture (8 bits: code / 255, 16 bits:
// stored value / 65535) to the 8-bit code scale that yuvToRgbMatrix expects.
float yuvSampleScale(const YuvPlanes &planes, bool fullRange);

// What a GPU conversion pass into a texture's first plane is given besides its technique.
struct YuvConversionPass
{
    YuvColour colour;
    // Pixels of a row of packed 4:2:2 texels, 0 for the other techniques
    float packedWidth = 0.0f;
    // YuvPlanesToRgb: sample factors of Y, U, V and alpha, chroma divisors, paired chroma, alpha
    float scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float chromaDiv[4] = {2.0f, 2.0f, 1.0f, 1.0f};
    bool pairedChroma = false;
    bool alpha = false;
};
