#pragma once

// The free grid behind the complex warp: control points on dense nodes in row-major order, edges
// between neighbours as cubic Bezier curves whose nodes are placed by arc length under each
// handle's spacing, and cell interiors by rigid moving least squares against the cell's boundary,
// with weights computed once per cell shape.
#include "ccontrolpoint.h"
#include "warpgeometry.h"

#include <array>
#include <memory>

namespace Meshfold {

class CFreeGrid
{
public:
    static constexpr int kSamples = 3000;

    // Per interior node of a cell: boundary weights, centroid of the weighted boundary, offset of
    // the node from it and its length. Shared by objects of equal original range and R, C.
    struct Tables {
        int a = 0, b = 0;           // dense rows and columns a cell spans
        int boundaryCount = 0;      // 2 (b + 1) + 2 (a - 1)
        PointList boundary;         // the undeformed top-left cell's boundary nodes
        std::vector<double> weights;    // node-major, boundaryCount per interior node
        std::vector<double> inverseSum; // per interior node
        PointList centroid;         // per interior node
        PointList offset;           // node minus centroid
        std::vector<double> radius; // |offset|
    };

    // Lays the undeformed grid over orig; the warped grid becomes a copy of it.
    void reset(const PointList &undeformed, const Rect &orig);
    // A control point on dense node (i, j) with handles toward the bounds, read from the warped
    // grid; appended to the list; returns its index.
    int createPoint(int i, int j, int top, int right, int bottom, int left);
    // Replaces the list by the uniform grid of R x C intervals over the current warped grid.
    void rebuildUniform();
    // R and C from the list.
    void recount();
    // Builds (or shares) the interior tables for the current R and C.
    void buildTables();
    void releaseTables() { m_tables.reset(); }
    // The warped grid from the control points: every edge, then every cell's interior.
    void recompute();

    std::vector<CControlPoint> &points() { return m_points; }
    const std::vector<CControlPoint> &points() const { return m_points; }
    PointList &warped() { return m_warped; }
    const PointList &warped() const { return m_warped; }
    const PointList &undeformed() const { return m_undeformed; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void setShape(int rows, int columns)
    {
        m_rows = rows;
        m_columns = columns;
    }
    double epsilon() const { return m_epsilon; }
    const Tables *tables() const { return m_tables.get(); }

private:
    void computeEdge(const CControlPoint &p1, const CControlPoint &p2, bool horizontal);
    void fillCell(int r, int c);
    // Sum of the segment lengths of the warped grid from node `from` to node `to` along a line.
    double polyline(int fixed, int from, int to, bool alongColumn) const;

    PointList m_undeformed;
    PointList m_warped;
    Rect m_orig;
    std::vector<CControlPoint> m_points;
    int m_rows = 1;
    int m_columns = 1;
    double m_epsilon = 0;
    std::shared_ptr<const Tables> m_tables;
    std::array<Point, kSamples> m_samples;
    std::array<double, kSamples> m_lengths{};
};

} // namespace Meshfold
