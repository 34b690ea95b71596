#pragma once

// The barrel warp: four corners with two tangent handles each; the picture's edges are cubic
// Bezier curves resampled at equal arc length, and every inner node follows the boundary's
// displacement through inverse-distance weights (power 2.2) computed once per original range.
#include "cdrawmarker.h"
#include "cpointlistwarp.h"

#include <array>
#include <memory>

namespace Meshfold {

class CBarrelWarpImpl : public CPointListWarp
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

    void mouseMove(int x, int y) override;
    void movePointDelta(float dx, float dy) override;
    void movePointTo(float x, float y) override;

    const Tables &tables() const { return *m_tables; }

    // The twelve default points of the undeformed grid: corners, then the handles.
    static PointList defaultPoints(const PointList &undeformed);

private:
    void drawOverlay(cv::Mat &picture, Mode mode) const override;
    // Edges, boundary means and the warped grid from the control list.
    void computeGrid() override;
    // The view holds every handle and every node of the warped grid.
    void refreshView() override;
    PointList resetPoints() const override { return defaultPoints(m_undeformed); }
    // n points of the cubic P Hp Hq Q at equal arc length.
    void sampleEdge(const Point &p, const Point &hp, const Point &hq, const Point &q, Point *out, int n);
    // Puts point k at p; a corner takes its two handles along.
    void place(int k, const Point &p);
    void finishConstruction();

    uint8_t m_handleColour[4] = {255, 255, 255, 255};
    int m_handleThickness = 1;
    std::array<Point, kSamples> m_samples;
    std::array<double, kSamples> m_lengths{};
    std::array<PointList, 4> m_edges; // top, right, bottom, left
    std::shared_ptr<const Tables> m_tables;
    mutable CDrawMarker m_circle{800, 802};
    mutable CDrawMarker m_rect{801, 803};
};

} // namespace Meshfold
