#pragma once

// The barrel warp: four corners with two tangent handles each; the picture's edges are cubic
// Bezier curves resampled at equal arc length, and every inner node follows the boundary's
// displacement through inverse-distance weights (power 2.2) computed once per original range.
#include "cdrawmarker.h"
#include "cwarpimpl.h"
#include "edithistory.h"

#include <array>
#include <memory>

namespace Meshfold {

class CBarrelWarpImpl : public CWarpImpl
{
public:
    static constexpr int kBoundary = 2 * kDense + 2 * (kDense - 2); // 512 boundary nodes
    static constexpr int kSamples = 1000;

    // Boundary weights of every dense node, their reciprocal sums and the undeformed boundary's
    // weighted mean; shared by objects of equal original range.
    struct Tables {
        std::vector<double> weights;    // node-major, kBoundary per node
        std::vector<double> inverseSum; // per node
        PointList undeformedMean;       // per node
    };

    CBarrelWarpImpl(int width, int height, float aspect);
    // From any kind's blob: a barrel's twelve points, another kind's four corners.
    CBarrelWarpImpl(int size, const unsigned char *bytes);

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
    int historySteps() const { return m_history.size(); }
    void statusRedo() override;
    void statusUndo() override;
    const PointList &warpedGrid() const override { return m_warped; }

    const PointList &controls() const { return m_controls; }
    const PointList &anchors() const { return m_anchors; }
    int selected() const { return m_selected; }
    const Tables &tables() const { return *m_tables; }

    // The twelve default points of the undeformed grid: corners, then the handles.
    static PointList defaultPoints(const PointList &undeformed);

private:
    void drawOverlay(cv::Mat &picture, Mode mode) const override;
    void writeBlobBody(std::vector<uint8_t> &out) override;
    // Edges, boundary means and the warped grid from the control list.
    void updateGeometry();
    // n points of the cubic P Hp Hq Q at equal arc length.
    void sampleEdge(const Point &p, const Point &hp, const Point &hq, const Point &q, Point *out, int n);
    void refreshView();
    void pushStatus() { m_history.push({m_anchors, m_controls}); }
    void loadStep(const PointLists *step);
    // Puts point k at p; a corner takes its two handles along.
    void place(int k, const Point &p);
    // After a direct edit: refit, map, pictures, one step.
    void commit();
    void finishConstruction();

    uint8_t m_handleColour[4] = {255, 255, 255, 255};
    int m_handleThickness = 1;
    EditHistory<PointLists> m_history;
    bool m_dragging = false;
    int m_selected = -1;
    PointList m_controls;
    PointList m_anchors;
    PointList m_warped;
    std::array<Point, kSamples> m_samples;
    std::array<double, kSamples> m_lengths{};
    std::array<PointList, 4> m_edges; // top, right, bottom, left
    std::shared_ptr<const Tables> m_tables;
    mutable CDrawMarker m_circle{800, 802};
    mutable CDrawMarker m_rect{801, 803};
    int m_pressX = 0;
    int m_pressY = 0;
};

} // namespace Meshfold
