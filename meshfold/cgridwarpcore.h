#pragma once

// What the projection and the linear warp share beyond the point lists: control points on
// display-grid nodes whose anchors start as the four corners, the view refit over the warped grid
// and the rect markers. A kind adds its grid computation and its moves.
#include "cdrawmarker.h"
#include "cpointlistwarp.h"

namespace Meshfold {

class CGridWarpCore : public CPointListWarp
{
public:
    // New object: the four corners, no warp, one history step.
    CGridWarpCore(CImageWarpType kind, int width, int height, float aspect);
    // Restoring object: header applied (or refused), grids laid, warped grid zeroed; the kind
    // takes the point lists and finishes with finishRestore.
    CGridWarpCore(CImageWarpType kind, int size, const unsigned char *bytes);

protected:
    // The four corners of the undeformed grid: top-left, top-right, bottom-left, bottom-right.
    PointList corners() const;
    PointList resetPoints() const override { return corners(); }
    // View range grown by the warped grid, window rect refitted.
    void refreshView() override { refreshViewRange(m_warped, {}); }
    // Ends a restore: the kind's lists are in place; refit or keep the stored view.
    void finishRestore(bool refit);
    void drawOverlay(cv::Mat &picture, Mode mode) const override;

    Restore m_restore = Restore::Fresh;
    mutable CDrawMarker m_marker{801, 803};
};

} // namespace Meshfold
