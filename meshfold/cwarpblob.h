#pragma once

// The state blob's common parts: the 113-byte header, the point section, little-endian fields.
#include "warpgeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Meshfold {

class CWarpBlob
{
public:
    static constexpr size_t kHeaderSize = 113;
    static constexpr size_t kPointsOffset = 117;
    static constexpr int kMinPoints = 4;
    static constexpr int kMaxPoints = 1089;
    static constexpr int kBarrelPoints = 12;

    struct Header {
        uint8_t kindByte = 0x10;
        int32_t width = 0, height = 0;
        Rect original, view, window;
        uint8_t border[4] = {99, 255, 51, 255};
        uint8_t interior[4] = {99, 255, 51, 255};
        int kind() const { return kindByte & 0x0f; }
    };

    // Reads the header when size holds one; false otherwise.
    static bool readHeader(size_t size, const uint8_t *bytes, Header &header);
    // True when the header's window and ranges are usable (sizes 21 to 8192, finite bounded
    // ranges of positive size, at least 0.001).
    static bool headerSound(const Header &header);
    // True for a complete, sound blob of a known kind.
    static bool check(size_t size, const uint8_t *bytes);
    // N of the point section (the blob must have been checked).
    static int pointCount(const uint8_t *bytes);
    // The anchor list (first) or control list of the point section (checked blob).
    static PointList readPoints(const uint8_t *bytes, bool controls, int count);

    // Appends the header, with kind code 0x10 | kind.
    static void appendHeader(std::vector<uint8_t> &out, const Header &header, int kind);
    // Appends N, the anchors, then the controls.
    static void appendPoints(std::vector<uint8_t> &out, const PointList &anchors, const PointList &controls);
    static void appendInt32(std::vector<uint8_t> &out, int32_t v);
    static void appendDouble(std::vector<uint8_t> &out, double v);
    static int32_t int32At(const uint8_t *bytes, size_t offset);
    static double doubleAt(const uint8_t *bytes, size_t offset);
    // True for a finite value inside the coordinate bound.
    static bool sound(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
};

} // namespace Meshfold
