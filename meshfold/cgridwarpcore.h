#pragma once

// What the projection and the linear warp share: control points on display-grid nodes (anchors)
// with their current positions, pressing and releasing, the edit history, reset, the view refit,
// the markers and the blob's point section. A kind adds its grid computation and its moves.
#include "cdrawmarker.h"
#include "cwarpimpl.h"
#include "edithistory.h"

namespace Meshfold {

class CGridWarpCore : public CWarpImpl
{
public:
    // New object: the four corners, no warp, one history step.
    CGridWarpCore(CImageWarpType kind, int width, int height, float aspect);
    // Restoring object: header applied (or refused), grids laid, warped grid zeroed; the kind
    // takes the point lists and finishes with finishRestore.
    CGridWarpCore(CImageWarpType kind, int size, const unsigned char *bytes);

    void mouseDown(int x, int y) override;
    void mouseUp(int x, int y) override;
    bool isPointSelect() const override { return m_selected >= 0; }
    void getPointPosition(float *x, float *y) const override;
    void statusReset() override;
    bool canStatusUndo() const override { return m_history.canUndo(); }
    bool canStatusRedo() const override { return m_history.canRedo(); }
    int historySteps() const { return m_history.size(); }
    void statusRedo() override;
    void statusUndo() override;
    const PointList &warpedGrid() const override { return m_warped; }

    const PointList &anchors() const { return m_anchors; }
    const PointList &controls() const { return m_controls; }
    int selected() const { return m_selected; }

protected:
    // The warped grid from the control points.
    virtual void computeGrid() = 0;
    // The four corners of the undeformed grid: top-left, top-right, bottom-left, bottom-right.
    PointList corners() const;
    // View range grown by the warped grid, window rect refitted.
    void refreshView() { refreshViewRange(m_warped, {}); }
    // After an edit: optionally refit the view and transforms, then map, pictures and one step.
    void commit(bool refit);
    // Records an edit-history step.
    void pushStatus() { m_history.push({m_anchors, m_controls}); }
    // Ends a restore: the kind's lists are in place.
    void finishRestore(bool refit);
    void drawOverlay(cv::Mat &picture, Mode mode) const override;
    void writeBlobBody(std::vector<uint8_t> &out) override;

    Restore m_restore = Restore::Fresh;
    EditHistory<PointLists> m_history;
    bool m_dragging = false;
    int m_selected = -1;
    PointList m_controls;
    PointList m_anchors;
    PointList m_warped;
    mutable CDrawMarker m_marker{801, 803};
    int m_pressX = 0;
    int m_pressY = 0;

private:
    void loadStep(const PointLists *step);
};

} // namespace Meshfold
