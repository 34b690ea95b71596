#pragma once

// What the warp tests share: making any kind new or from a blob, reading blobs, maps and grids.
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimagenonewarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "meshfold/cwarpimpl.h"

#include <cstring>
#include <memory>
#include <vector>

namespace WarpTest {

using Bytes = std::vector<unsigned char>;

// Every kind, in the order of their values.
inline const std::vector<CImageWarpType> &allKinds()
{
    static const std::vector<CImageWarpType> kinds = {None, Projection, Linear, Complex, Barrel};
    return kinds;
}

inline std::unique_ptr<CWarpHandle> makeWarp(CImageWarpType kind, int width, int height, float aspect)
{
    switch (kind) {
    case None:
        return std::make_unique<CImageNoneWarp>(width, height, aspect);
    case Projection:
        return std::make_unique<CImageProjectionWarp>(width, height, aspect);
    case Linear:
        return std::make_unique<CImageLinearWarp>(width, height, aspect);
    case Complex:
        return std::make_unique<CImageComplexWarp>(width, height, aspect);
    case Barrel:
        return std::make_unique<CImageBarrelWarp>(width, height, aspect);
    }
    return nullptr;
}

inline std::unique_ptr<CWarpHandle> restoreWarp(CImageWarpType kind, Bytes blob)
{
    const int size = int(blob.size());
    unsigned char *bytes = blob.data();
    switch (kind) {
    case None:
        return std::make_unique<CImageNoneWarp>(size, bytes);
    case Projection:
        return std::make_unique<CImageProjectionWarp>(size, bytes);
    case Linear:
        return std::make_unique<CImageLinearWarp>(size, bytes);
    case Complex:
        return std::make_unique<CImageComplexWarp>(size, bytes);
    case Barrel:
        return std::make_unique<CImageBarrelWarp>(size, bytes);
    }
    return nullptr;
}

inline Bytes blobOf(CImageWarp &warp)
{
    int size = 0;
    unsigned char *bytes = nullptr;
    warp.OutputStorageBulk(&size, &bytes);
    return Bytes(bytes, bytes + size);
}

inline cv::Point2f mapAt(CImageWarp &warp, int i, int j)
{
    const float *map = warp.GetWarpMap();
    return {map[(i * 129 + j) * 2], map[(i * 129 + j) * 2 + 1]};
}

// The largest difference between two warps' maps.
inline double mapDistance(CImageWarp &a, CImageWarp &b)
{
    double worst = 0;
    const float *ma = a.GetWarpMap(), *mb = b.GetWarpMap();
    for (int n = 0; n < 129 * 129 * 2; ++n)
        worst = std::max(worst, double(std::fabs(ma[n] - mb[n])));
    return worst;
}

// The largest distance between the warped and the undeformed grid.
inline double deformation(const CWarpHandle &warp)
{
    const auto &impl = warp.implementation();
    double worst = 0;
    for (size_t n = 0; n < impl.undeformedGrid().size(); ++n)
        worst = std::max(worst, cv::norm(impl.warpedGrid()[n] - impl.undeformedGrid()[n]));
    return worst;
}

inline cv::Point2d nodeOf(const CWarpHandle &warp, int i, int j)
{
    return warp.implementation().warpedGrid()[size_t(i) * 129 + j];
}

inline cv::Point2d undeformedOf(const CWarpHandle &warp, int i, int j)
{
    return warp.implementation().undeformedGrid()[size_t(i) * 129 + j];
}

// Window position of a warp point, as the hit tests see it.
inline cv::Point2d toWindow(const CWarpHandle &warp, const cv::Point2d &p)
{
    return warp.implementation().toWindow().map(p);
}

inline cv::Mat windowPicture(CImageWarp &warp)
{
    int w = 0, h = 0;
    warp.GetWindowSize(&w, &h);
    cv::Mat picture(h, w, CV_8UC4);
    warp.GetWinGridPic(picture.data);
    return picture;
}

inline cv::Mat gridPicture(CImageWarp &warp)
{
    cv::Mat picture(1024, 1024, CV_8UC4);
    warp.GetGridPic(picture.data);
    return picture;
}

// A pixel of an antialiased line of that colour (B, G, R, A) drawn over nothing: every channel
// scaled by the line's coverage, which lies on the line's own pixels near full.
inline bool lineOver(const cv::Vec4b &pixel, const cv::Vec4b &colour)
{
    const double coverage = pixel[3] / double(colour[3]);
    if (coverage < 0.85 || coverage > 1.0)
        return false;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(pixel[c] - colour[c] * coverage) > 1.5)
            return false;
    return true;
}

// A pixel where a white line crossed a red one: blue and green equal, red at least as high.
inline bool whiteOverRed(const cv::Vec4b &pixel)
{
    return pixel[0] >= 200 && pixel[0] == pixel[1] && pixel[2] >= pixel[0];
}

// A pixel of a red line alone.
inline bool redOnly(const cv::Vec4b &pixel)
{
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] >= 200 && pixel[3] == pixel[2];
}

inline void putInt32(Bytes &blob, size_t offset, int32_t v)
{
    std::memcpy(blob.data() + offset, &v, 4);
}

inline void putDouble(Bytes &blob, size_t offset, double v)
{
    std::memcpy(blob.data() + offset, &v, 8);
}

inline double doubleAt(const Bytes &blob, size_t offset)
{
    double v;
    std::memcpy(&v, blob.data() + offset, 8);
    return v;
}

inline int32_t int32At(const Bytes &blob, size_t offset)
{
    int32_t v;
    std::memcpy(&v, blob.data() + offset, 4);
    return v;
}

// Point k of a blob's control list (N read from the blob).
inline cv::Point2d blobControl(const Bytes &blob, int k)
{
    const int n = int32At(blob, 113);
    return {doubleAt(blob, 117 + 16 * size_t(n) + 16 * size_t(k)), doubleAt(blob, 117 + 16 * size_t(n) + 16 * size_t(k) + 8)};
}

inline cv::Point2d blobAnchor(const Bytes &blob, int k)
{
    return {doubleAt(blob, 117 + 16 * size_t(k)), doubleAt(blob, 117 + 16 * size_t(k) + 8)};
}

} // namespace WarpTest

namespace WarpTest {

// The window most tests use; objects of equal window share their weight tables, so one barrel and
// one complex warp stay alive for the whole program and later objects build none.
constexpr int kWidth = 1000;
constexpr int kHeight = 600;
constexpr float kAspect = 1.77f;

inline void keepSharedTables()
{
    static const CImageBarrelWarp barrel(kWidth, kHeight, kAspect);
    static const CImageComplexWarp complex(kWidth, kHeight, kAspect);
    // The window a refused blob falls back to
    static const CImageBarrelWarp fallbackBarrel(1920, 1080, 1.77f);
    static const CImageComplexWarp fallbackComplex(1920, 1080, 1.77f);
}

} // namespace WarpTest
