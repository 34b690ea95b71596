// The complex warp and its free grid: doubling and halving, handles and spacing knobs, edges at
// arc length, the moving-least-squares interiors, history, blobs and pictures.
#include "meshfold/ccomplexwarpimpl.h"
#include "warptestsupport.h"

#include <gtest/gtest.h>

using namespace WarpTest;
using Meshfold::CControlPoint;
using Meshfold::CFreeGrid;

namespace {

const Meshfold::CComplexWarpImpl &complexOf(const CWarpHandle &warp)
{
    return dynamic_cast<const Meshfold::CComplexWarpImpl &>(warp.implementation());
}

cv::Point windowOfPoint(const CWarpHandle &warp, const cv::Point2d &p)
{
    const cv::Point2d w = toWindow(warp, p);
    return {int(std::lround(w.x)), int(std::lround(w.y))};
}

class ComplexWarp : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keepSharedTables(); }
};

TEST_F(ComplexWarp, NewWarpIsUndeformedWithFourCorners)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    CImageNoneWarp identity(kWidth, kHeight, kAspect);
    EXPECT_FALSE(warp.CanStatusUndo());
    EXPECT_FALSE(warp.CanStatusRedo());
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_LT(mapDistance(warp, identity), 1e-6);
    const CFreeGrid &grid = complexOf(warp).grid();
    ASSERT_EQ(grid.points().size(), 4u);
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.columns(), 1);
    // Corner handles a third of the way along their edges, spacing 1/3
    const CControlPoint &topLeft = grid.points()[0];
    EXPECT_EQ(topLeft.codes, std::vector<int32_t>({CControlPoint::Down, CControlPoint::Right}));
    EXPECT_NEAR(topLeft.spacing[1], 1.0 / 3, 1e-12);
    EXPECT_LT(cv::norm(topLeft.ends[1] - (topLeft.position + cv::Point2d(warp.implementation().originalRange().w / 3, 0))), 1e-9);
    // One cell of 127 x 127 interior nodes against 512 boundary nodes, shared by equal warps
    ASSERT_NE(grid.tables(), nullptr);
    EXPECT_EQ(grid.tables()->boundaryCount, 512);
    EXPECT_EQ(grid.tables()->radius.size(), 127u * 127u);
    CImageComplexWarp second(kWidth, kHeight, kAspect);
    EXPECT_EQ(complexOf(second).grid().tables(), grid.tables());
}

TEST_F(ComplexWarp, DoublingAndHalvingWithTheirSnapshots)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    warp.DeleteHorizontalPoints(); // C is 1: nothing
    EXPECT_FALSE(warp.CanStatusUndo());
    for (int n = 0; n < 5; ++n)
        warp.AddHorizontalPoints();
    const CFreeGrid &grid = complexOf(warp).grid();
    EXPECT_EQ(grid.columns(), 32);
    EXPECT_EQ(grid.points().size(), 2u * 33);
    EXPECT_EQ(complexOf(warp).historySteps(), 6);
    warp.AddHorizontalPoints(); // the limit
    EXPECT_EQ(complexOf(warp).historySteps(), 6);
    warp.AddVerticalPoints();
    EXPECT_EQ(grid.points().size(), 3u * 33);
    EXPECT_LT(deformation(warp), 1e-6); // rebuilt from the undeformed grid
    // An inner point has four handles, in the order up, down, left, right
    EXPECT_EQ(grid.points()[33 + 5].codes,
              std::vector<int32_t>({CControlPoint::Up, CControlPoint::Down, CControlPoint::Left, CControlPoint::Right}));
    warp.StatusUndo();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.columns(), 32);
    warp.StatusUndo();
    EXPECT_EQ(grid.columns(), 16);
    warp.StatusRedo();
    EXPECT_EQ(grid.columns(), 32);
    warp.DeleteAddedPoints();
    EXPECT_EQ(grid.points().size(), 4u);
    EXPECT_FALSE(warp.CanStatusRedo());
}

TEST_F(ComplexWarp, PressesSelectWithinFiveWarpUnits)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    const cv::Point2d corner = complexOf(warp).grid().points()[3].position;
    const cv::Point at = windowOfPoint(warp, corner);
    warp.MouseLButtonDown(at.x, at.y);
    EXPECT_EQ(complexOf(warp).selected(), 3);
    warp.MouseLButtonUp(at.x, at.y); // a snapshot even without motion
    EXPECT_EQ(complexOf(warp).historySteps(), 2);
    // The selected point's handle end: a press there makes it the active part
    const CControlPoint &p = complexOf(warp).grid().points()[3];
    const cv::Point endAt = windowOfPoint(warp, p.ends[0]);
    warp.MouseLButtonDown(endAt.x, endAt.y);
    EXPECT_EQ(complexOf(warp).grid().points()[3].activePart, CControlPoint::HandleEnd);
    float x = 0, y = 0;
    warp.GetPointPosition(&x, &y);
    EXPECT_NEAR(x, p.ends[0].x, 1e-3);
    warp.MouseLButtonUp(endAt.x, endAt.y);
    // Far from everything: the selection goes
    warp.MouseLButtonDown(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(warp.IsPointSelect());
}

TEST_F(ComplexWarp, DragBeyondTheWindowClampsUntilTheRelease)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    for (int n = 0; n < 5; ++n) { // cells of 4 x 4 dense steps: quick fills
        warp.AddHorizontalPoints();
        warp.AddVerticalPoints();
    }
    const cv::Point at = windowOfPoint(warp, complexOf(warp).grid().points()[0].position);
    warp.MouseLButtonDown(at.x, at.y);
    ASSERT_EQ(complexOf(warp).selected(), 0);
    warp.MouseLButtonMove(-100, -80);
    EXPECT_EQ(mapAt(warp, 0, 0).x, 0.0f);
    EXPECT_EQ(mapAt(warp, 0, 0).y, 0.0f);
    const Meshfold::Rect windowBefore = warp.implementation().windowRect();
    warp.MouseLButtonUp(-100, -80);
    EXPECT_LT(warp.implementation().windowRect().w, windowBefore.w);
    const float *map = warp.GetWarpMap();
    for (int n = 0; n < 129 * 129 * 2; ++n) {
        ASSERT_GT(map[n], 0.0f);
        ASSERT_LT(map[n], 1.0f);
    }
}

TEST_F(ComplexWarp, BlobRoundTripKeepsPointsHandlesAndGrid)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    warp.AddHorizontalPoints();
    warp.AddHorizontalPoints();
    warp.AddVerticalPoints(); // R 2, C 4
    const cv::Point at = windowOfPoint(warp, complexOf(warp).grid().points()[7].position);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(at.x + 30, at.y - 20);
    warp.MouseLButtonUp(at.x + 30, at.y - 20);
    warp.MovePointDelta(5.0f, 5.0f);
    const Bytes blob = blobOf(warp);
    ASSERT_TRUE(CImageWarp::CheckStorageBulk(int(blob.size()), blob.data()));
    CImageComplexWarp copy(int(blob.size()), const_cast<unsigned char *>(blob.data()));
    const CFreeGrid &a = complexOf(warp).grid(), &b = complexOf(copy).grid();
    EXPECT_EQ(b.rows(), 2);
    EXPECT_EQ(b.columns(), 4);
    ASSERT_EQ(a.points().size(), b.points().size());
    for (size_t k = 0; k < a.points().size(); ++k) {
        EXPECT_EQ(a.points()[k].position, b.points()[k].position);
        EXPECT_EQ(a.points()[k].ends, b.points()[k].ends);
        EXPECT_EQ(a.points()[k].spacing, b.points()[k].spacing);
        EXPECT_EQ(a.points()[k].codes, b.points()[k].codes);
    }
    for (size_t n = 0; n < a.warped().size(); ++n)
        ASSERT_LT(cv::norm(a.warped()[n] - b.warped()[n]), 1e-9);
    EXPECT_LT(mapDistance(warp, copy), 1e-6);
    // The record of each point is kept as written: 24 bytes and 28 per handle
    EXPECT_EQ(a.points()[7].byteForm.size(), 24u + 28 * 4);
}

TEST_F(ComplexWarp, FromALinearWarpWithMovedCorners)
{
    CImageLinearWarp linear(kWidth, kHeight, kAspect);
    const cv::Point2d c = toWindow(linear, undeformedOf(linear, 128, 0));
    linear.MouseLButtonDown(int(std::lround(c.x)), int(std::lround(c.y)));
    linear.MovePointDelta(35.0f, -25.0f);
    linear.AddHorizontalPoints();
    const Bytes blob = blobOf(linear);
    CImageComplexWarp warp(int(blob.size()), const_cast<unsigned char *>(blob.data()));
    const CFreeGrid &grid = complexOf(warp).grid();
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.columns(), 1);
    EXPECT_LT(cv::norm(grid.points()[2].position - blobControl(blob, 2)), 1e-9);
    EXPECT_LT(cv::norm(nodeOf(warp, 128, 0) - blobControl(blob, 2)), 1e-9);
    EXPECT_LT(cv::norm(nodeOf(warp, 0, 128) - undeformedOf(warp, 0, 128)), 1e-9);
}

TEST_F(ComplexWarp, GridLinesRedHandleLinesWhite)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    warp.SetGridColor(255, 0, 0);
    const cv::Point at = windowOfPoint(warp, complexOf(warp).grid().points()[0].position);
    warp.MouseLButtonDown(at.x, at.y);
    const cv::Mat picture = windowPicture(warp);
    const cv::Point2d c0 = toWindow(warp, undeformedOf(warp, 0, 0));
    const int row = int(std::nearbyint(c0.y * (kHeight - 1) / kHeight));
    const auto column = [&](int j) {
        return int(std::nearbyint(toWindow(warp, undeformedOf(warp, 0, j)).x * (kWidth - 1) / kWidth));
    };
    EXPECT_TRUE(whiteOverRed(picture.at<cv::Vec4b>(row, column(10)))); // handle line
    EXPECT_TRUE(redOnly(picture.at<cv::Vec4b>(row, column(90))));      // grid line
    EXPECT_TRUE(redOnly(gridPicture(warp).at<cv::Vec4b>(0, 1000)));
}

// The free grid itself, on small cells
class FreeGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CImageNoneWarp frame(kWidth, kHeight, kAspect);
        grid.reset(frame.implementation().undeformedGrid(), frame.implementation().originalRange());
        grid.setShape(32, 32);
        grid.rebuildUniform();
        grid.buildTables();
    }
    CFreeGrid grid;
};

TEST_F(FreeGrid, UniformPointsReproduceTheUndeformedGrid)
{
    EXPECT_EQ(grid.tables()->boundaryCount, 16);
    EXPECT_EQ(grid.tables()->radius.size(), 9u);
    for (const CControlPoint &p : grid.points())
        for (double s : p.spacing)
            ASSERT_NEAR(s, 1.0 / 3, 1e-12);
    grid.recompute();
    for (size_t n = 0; n < grid.warped().size(); ++n)
        ASSERT_LT(cv::norm(grid.warped()[n] - grid.undeformed()[n]), 1e-9) << n;
    EXPECT_GT(grid.epsilon(), 0);
}

TEST_F(FreeGrid, KnobsClampTheirSpacing)
{
    CControlPoint &p = grid.points()[34]; // an inner point
    const int right = p.handleWithCode(CControlPoint::Right);
    const cv::Point2d knob = p.knobPosition(right);
    EXPECT_LT(cv::norm(knob - (0.5 * (p.position + p.ends[size_t(right)]))), 1e-9); // 1/3 sits midway
    ASSERT_TRUE(p.hitTest(knob));
    EXPECT_EQ(p.activePart, CControlPoint::Knob);
    EXPECT_EQ(p.activeHandle, right);
    struct Drag {
        double u;
        double spacing;
    };
    for (Drag d : {Drag{0.1, 1.0 / 6}, Drag{0.5, 1.0 / 3}, Drag{0.9, 2.0 / 3}, Drag{3.0, 2.0 / 3}, Drag{-2.0, 1.0 / 6},
                   Drag{0.7, 0.5}}) {
        p.moveActive(p.position + d.u * (p.ends[size_t(right)] - p.position));
        EXPECT_NEAR(p.spacing[size_t(right)], d.spacing, 1e-12) << d.u;
        // The knob sits where the spacing says
        const double s = std::min(std::max(d.u, 0.1), 0.9);
        EXPECT_LT(cv::norm(p.knobPosition(right) - (p.position + s * (p.ends[size_t(right)] - p.position))), 1e-9);
    }
    // Moving the point carries its handles
    const Meshfold::PointList ends = p.ends;
    p.activePart = CControlPoint::ThePoint;
    p.moveActive(p.position + cv::Point2d(3, -2));
    for (size_t i = 0; i < ends.size(); ++i)
        EXPECT_LT(cv::norm(p.ends[i] - (ends[i] + cv::Point2d(3, -2))), 1e-12);
}

TEST_F(FreeGrid, EqualDistancesPreferThePoint)
{
    CControlPoint &p = grid.points()[34];
    p.ends[0] = p.position; // a handle of zero length: its end and knob on the point
    EXPECT_TRUE(p.hitTest(p.position + cv::Point2d(1, 1)));
    EXPECT_EQ(p.activePart, CControlPoint::ThePoint);
    p.activePart = CControlPoint::Knob;
    p.activeHandle = 0;
    const double spacing = p.spacing[0];
    p.moveActive(p.position + cv::Point2d(4, 4)); // no direction: the spacing stays
    EXPECT_EQ(p.spacing[0], spacing);
}

TEST_F(FreeGrid, ACollapsedCellPutsItsInsideAtTheCentroid)
{
    const cv::Point2d spot(300, 200);
    for (int k : {0, 1, 33, 34}) {
        CControlPoint &p = grid.points()[size_t(k)];
        p.position = spot;
        for (auto &end : p.ends)
            end = spot;
    }
    grid.recompute();
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            ASSERT_LT(cv::norm(grid.warped()[size_t(i) * 129 + j] - spot), 1e-9) << i << ", " << j;
    for (const cv::Point2d &node : grid.warped())
        ASSERT_TRUE(std::isfinite(node.x) && std::isfinite(node.y));
}

TEST_F(FreeGrid, SpacingMovesTheEdgeNodesAlongTheEdge)
{
    // A larger spacing at the start of an edge spreads the nodes near it
    CControlPoint &p = grid.points()[0];
    const int right = p.handleWithCode(CControlPoint::Right);
    p.spacing[size_t(right)] = 2.0 / 3;
    grid.recompute();
    const double first = grid.warped()[1].x - grid.warped()[0].x;
    const double last = grid.warped()[4].x - grid.warped()[3].x;
    EXPECT_GT(first, last);
    EXPECT_NEAR(grid.warped()[4].x, grid.undeformed()[4].x, 1e-9); // the next point stays
    EXPECT_NEAR(grid.warped()[2].y, grid.undeformed()[2].y, 1e-9); // on the straight edge
}

TEST_F(FreeGrid, ZeroLengthPolylinesPutTheHandleOnThePoint)
{
    // A warped grid collapsed to one spot: created handles sit on their points with spacing 1/3
    for (auto &node : grid.warped())
        node = cv::Point2d(50, 60);
    grid.points().clear();
    grid.createPoint(64, 64, 0, 128, 128, 0);
    const CControlPoint &p = grid.points()[0];
    ASSERT_EQ(p.ends.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.ends[i], cv::Point2d(50, 60));
        EXPECT_EQ(p.spacing[i], 1.0 / 3);
    }
}

} // namespace
