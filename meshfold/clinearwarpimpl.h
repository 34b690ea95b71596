#pragma once

// The piecewise-linear grid warp: control points on display-grid nodes span a rectilinear control
// grid whose missing cells are completed along the edges, then inside by intersecting lines; the
// dense grid is filled bilinearly cell by cell. Points come by Ctrl-click or level by level.
#include "cgridwarpcore.h"

namespace Meshfold {

class CLinearWarpImpl : public CGridWarpCore
{
public:
    CLinearWarpImpl(int width, int height, float aspect);
    // From any kind's blob; keeps the stored view range and window rect.
    CLinearWarpImpl(int size, const unsigned char *bytes);

    void mouseMove(int x, int y) override;
    void mouseCtrlClick(int x, int y) override;
    void deletePoint() override;
    void movePointDelta(float dx, float dy) override;
    void movePointTo(float x, float y) override;
    void addHorizontalPoints() override;
    void addVerticalPoints() override;
    void deleteHorizontalPoints() override;
    void deleteVerticalPoints() override;
    void deleteAddedPoints() override;

    // Display node (row, column) of an anchor, or (-1, -1) when it is none.
    cv::Point displayCell(const Point &anchor) const;

protected:
    void computeGrid() override;

private:
    // 33 x 33 flags: which display nodes are anchors.
    std::vector<char> occupancy() const;
    // columnLevel and rowLevel from the anchors.
    void recountLevels(const std::vector<char> &occupied);
    // finestColumnStep and finestRowStep from the anchors.
    void findFinestSteps(const std::vector<char> &occupied);
    // Appends every node of rows x columns that is not an anchor yet, at its warped position.
    void appendNodes(const std::vector<int> &rows, const std::vector<int> &columns);
    // Removes the anchors in rows x columns (the corners never qualify).
    void removeNodes(const std::vector<int> &rows, const std::vector<int> &columns);
    // After a structural edit: grid, refit, selection cleared, pictures and one step.
    void commitStructure();
    void moveSelected(const Point &p);

    int m_columnLevel = 0;
    int m_rowLevel = 0;
    int m_finestColumnStep = 0;
    int m_finestRowStep = 0;
};

} // namespace Meshfold
