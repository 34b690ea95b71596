#pragma once

// The complex warp: a free grid of control points whose rows and columns double and halve, each
// point with tangent handles and spacing knobs that the operator drags in the window picture.
#include "cdrawmarker.h"
#include "cfreegrid.h"
#include "cwarpimpl.h"
#include "edithistory.h"

namespace Meshfold {

class CComplexWarpImpl : public CWarpImpl
{
public:
    CComplexWarpImpl(int width, int height, float aspect);
    // From any kind's blob: its own records, another kind's four corners, or undeformed.
    CComplexWarpImpl(int size, const unsigned char *bytes);

    void mouseDown(int x, int y) override;
    void mouseUp(int x, int y) override;
    void mouseMove(int x, int y) override;
    bool isPointSelect() const override { return m_selected >= 0; }
    void getPointPosition(float *x, float *y) const override;
    void movePointDelta(float dx, float dy) override;
    void movePointTo(float x, float y) override;
    void statusReset() override;
    bool canStatusUndo() const override { return m_history.canUndo(); }
    bool canStatusRedo() const override { return m_history.canRedo(); }
    void statusRedo() override;
    void statusUndo() override;
    void addHorizontalPoints() override;
    void deleteHorizontalPoints() override;
    void addVerticalPoints() override;
    void deleteVerticalPoints() override;
    void deleteAddedPoints() override;
    const PointList &warpedGrid() const override { return m_grid.warped(); }

    const CFreeGrid &grid() const { return m_grid; }
    int selected() const { return m_selected; }
    int historySteps() const { return m_history.size(); }

private:
    void drawOverlay(cv::Mat &picture, Mode mode) const override;
    void writeBlobBody(std::vector<uint8_t> &out) override;
    void refreshView();
    void pushStatus() { m_history.push(m_grid.points()); }
    // After the points changed: recompute, refit, map, pictures.
    void refresh();
    // A change of R and C (or a reset): uniform grid rebuilt from the warped grid, one step.
    void restructure(int rows, int columns, bool reset);
    void loadStep(const std::vector<CControlPoint> *step);
    void moveSelectedTo(const Point &target);

    uint8_t m_handleColour[4] = {255, 255, 255, 255};
    CFreeGrid m_grid;
    bool m_dragging = false;
    int m_selected = -1;
    EditHistory<std::vector<CControlPoint>> m_history;
    mutable CDrawMarker m_pointMarker{801, 803};
    mutable CDrawMarker m_knobMarker{806, 804};
    mutable CDrawMarker m_endMarker{807, 805};
    mutable CDrawMarker m_selectedMarker{808, 809};
};

} // namespace Meshfold
