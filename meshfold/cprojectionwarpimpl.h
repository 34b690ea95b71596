#pragma once

// The four-corner perspective warp: every dense node follows the homography that takes the
// undeformed corners to the dragged ones, which must stay a strictly convex quadrilateral.
#include "cgridwarpcore.h"

namespace Meshfold {

class CProjectionWarpImpl : public CGridWarpCore
{
public:
    CProjectionWarpImpl(int width, int height, float aspect);
    // From any kind's blob: its first four anchors and controls; not convex gives no warp.
    CProjectionWarpImpl(int size, const unsigned char *bytes);

    void mouseMove(int x, int y) override;
    void movePointDelta(float dx, float dy) override;
    void movePointTo(float x, float y) override;

    // True when P0 P1 P3 P2 (top-left, top-right, bottom-right, bottom-left) turn strictly one way.
    static bool convex(const PointList &corners);

protected:
    void computeGrid() override;

private:
    // Puts the selected corner at p when the corners stay convex; false (nothing changed) if not.
    bool placeSelected(const Point &p);
};

} // namespace Meshfold
