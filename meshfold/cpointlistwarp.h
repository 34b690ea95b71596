#pragma once

// What the kinds with an anchor list and a control list share (projection, linear, barrel):
// pressing on a point and releasing it, the selection, the edit history of both lists, reset and
// the blob's point section. A kind adds its grid computation, its view refit and its moves.
#include "cwarpimpl.h"
#include "edithistory.h"

namespace Meshfold {

class CPointListWarp : public CWarpImpl
{
public:
    explicit CPointListWarp(CImageWarpType kind) : CWarpImpl(kind) {}

    // Hit test over the control list (6 pixels) and the start of a drag; a miss changes nothing.
    void mouseDown(int x, int y) override;
    // End of a drag: view refit, one step when released off the press point.
    void mouseUp(int x, int y) override;
    bool isPointSelect() const override { return m_selected >= 0; }
    // The selected entry of the control list.
    void getPointPosition(float *x, float *y) const override;
    // Back to the kind's undeformed lists, recorded as a step.
    void statusReset() override;
    bool canStatusUndo() const override { return m_history.canUndo(); }
    bool canStatusRedo() const override { return m_history.canRedo(); }
    void statusRedo() override;
    void statusUndo() override;
    const PointList &warpedGrid() const override { return m_warped; }

    const PointList &anchors() const { return m_anchors; }
    const PointList &controls() const { return m_controls; }
    int selected() const { return m_selected; }
    int historySteps() const { return m_history.size(); }

protected:
    // The warped grid from the point lists.
    virtual void computeGrid() = 0;
    // The view range grown by what the kind shows, the window rect refitted.
    virtual void refreshView() = 0;
    // The undeformed point list (anchors and controls alike).
    virtual PointList resetPoints() const = 0;
    // After an edit: optionally refit the view and transforms, then map, pictures and one step.
    void commit(bool refit);
    // Records an edit-history step.
    void pushStatus() { m_history.push({m_anchors, m_controls}); }
    void writeBlobBody(std::vector<uint8_t> &out) override;

    EditHistory<PointLists> m_history;
    bool m_dragging = false;
    int m_selected = -1;
    PointList m_controls;
    PointList m_anchors;
    PointList m_warped;
    int m_pressX = 0;
    int m_pressY = 0;

private:
    void loadStep(const PointLists *step);
};

} // namespace Meshfold
