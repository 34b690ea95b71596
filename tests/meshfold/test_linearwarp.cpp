// The linear grid warp: adding and deleting points and levels, the control-grid completion and
// bilinear fill, clamped drags, and restoring from other kinds' blobs.
#include "meshfold/clinearwarpimpl.h"
#include "warptestsupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace WarpTest;

namespace {

const Meshfold::CLinearWarpImpl &linear(const CWarpHandle &warp)
{
    return dynamic_cast<const Meshfold::CLinearWarpImpl &>(warp.implementation());
}

// The display nodes (row, column) that are control points.
std::set<std::pair<int, int>> nodes(const CWarpHandle &warp)
{
    std::set<std::pair<int, int>> result;
    for (const auto &a : linear(warp).anchors()) {
        const cv::Point cell = linear(warp).displayCell(a);
        result.insert({cell.x, cell.y});
    }
    return result;
}

cv::Point windowOfNode(const CWarpHandle &warp, int i, int j)
{
    const cv::Point2d w = toWindow(warp, nodeOf(warp, i, j));
    return {int(std::lround(w.x)), int(std::lround(w.y))};
}

const std::set<std::pair<int, int>> kCorners = {{0, 0}, {0, 32}, {32, 0}, {32, 32}};

std::set<std::pair<int, int>> with(std::set<std::pair<int, int>> base, std::initializer_list<std::pair<int, int>> more)
{
    base.insert(more);
    return base;
}

TEST(LinearWarp, CornersCannotBeDeleted)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    const cv::Point at = windowOfNode(warp, 0, 128);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    ASSERT_TRUE(warp.IsPointSelect());
    warp.DeletePoint();
    EXPECT_EQ(nodes(warp), kCorners);
    EXPECT_FALSE(warp.CanStatusUndo());
}

TEST(LinearWarp, CtrlClickAddsTheDisplayNodeUnderThePointer)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    CImageNoneWarp identity(kWidth, kHeight, kAspect);
    const cv::Point at = windowOfNode(warp, 0, 64);
    warp.MouseLButtonCtrlClick(at.x + 4, at.y - 5);
    EXPECT_EQ(nodes(warp), with(kCorners, {{0, 16}}));
    EXPECT_EQ(linear(warp).selected(), 4);
    EXPECT_TRUE(warp.CanStatusUndo());
    EXPECT_LT(mapDistance(warp, identity), 1e-6);
    warp.MouseLButtonCtrlClick(at.x, at.y); // already a point
    EXPECT_EQ(linear(warp).historySteps(), 2);
    warp.MouseLButtonCtrlClick(at.x + 3, at.y + 8); // between display rows 0 and 1: none within 6 pixels
    EXPECT_EQ(linear(warp).historySteps(), 2);
    // The added point can be deleted
    warp.DeletePoint();
    EXPECT_EQ(nodes(warp), kCorners);
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_EQ(linear(warp).historySteps(), 3);
}

TEST(LinearWarp, LevelsAddAndRemoveTheirNodes)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    warp.AddHorizontalPoints();
    EXPECT_EQ(nodes(warp), with(kCorners, {{0, 16}, {32, 16}}));
    warp.AddVerticalPoints();
    EXPECT_EQ(nodes(warp), with(kCorners, {{0, 16}, {32, 16}, {16, 0}, {16, 16}, {16, 32}}));
    warp.DeleteHorizontalPoints();
    EXPECT_EQ(nodes(warp), with(kCorners, {{16, 0}, {16, 32}}));
    warp.DeleteVerticalPoints();
    EXPECT_EQ(nodes(warp), kCorners);
    const int steps = linear(warp).historySteps();
    warp.DeleteVerticalPoints(); // nothing left to remove
    warp.DeleteHorizontalPoints();
    EXPECT_EQ(linear(warp).historySteps(), steps);
}

TEST(LinearWarp, FiveColumnLevelsFillTheBorderRows)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    for (int level = 0; level < 5; ++level)
        warp.AddHorizontalPoints();
    std::set<std::pair<int, int>> expected;
    for (int c = 0; c <= 32; ++c) {
        expected.insert({0, c});
        expected.insert({32, c});
    }
    EXPECT_EQ(nodes(warp), expected);
    const int steps = linear(warp).historySteps();
    warp.AddHorizontalPoints();
    EXPECT_EQ(linear(warp).historySteps(), steps);
    EXPECT_EQ(nodes(warp), expected);
    // Rows then follow every level column
    warp.AddVerticalPoints();
    EXPECT_EQ(nodes(warp).size(), 33u * 3);
    EXPECT_LT(deformation(warp), 1e-9);
}

TEST(LinearWarp, DraggingTheTopMiddleBendsTheTopEdgeOnly)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    const cv::Point at = windowOfNode(warp, 0, 64);
    warp.MouseLButtonCtrlClick(at.x, at.y);
    warp.MovePointDelta(0.0f, -40.0f);
    const cv::Point2d top = linear(warp).controls()[4];
    EXPECT_LT(cv::norm(nodeOf(warp, 0, 64) - top), 1e-9);
    // The bottom-middle cell was completed halfway between the bottom corners
    EXPECT_LT(cv::norm(nodeOf(warp, 128, 64) - 0.5 * (nodeOf(warp, 128, 0) + nodeOf(warp, 128, 128))), 1e-9);
    // Each half is bilinear: the top edge runs straight from the corner to the point
    EXPECT_LT(cv::norm(nodeOf(warp, 0, 32) - 0.5 * (nodeOf(warp, 0, 0) + top)), 1e-9);
    const cv::Point2d quarter = nodeOf(warp, 64, 32);
    const cv::Point2d expected = 0.25 * (nodeOf(warp, 0, 0) + top + nodeOf(warp, 128, 0) + nodeOf(warp, 128, 64));
    EXPECT_LT(cv::norm(quarter - expected), 1e-9);
}

TEST(LinearWarp, ParallelLinesTakeTheMeanOfTheirFourCells)
{
    // Control rows and columns 0, 64, 128 with the middle cell unknown; the row line through the
    // left and right middles is parallel to the column line through the top and bottom middles
    CImageLinearWarp base(kWidth, kHeight, kAspect);
    Bytes blob = blobOf(base);
    Meshfold::PointList anchors(linear(base).anchors()), controls(linear(base).controls());
    const std::vector<std::pair<cv::Point, cv::Point2d>> added = {
        {{64, 0}, {100, 50}}, {{64, 128}, {300, 250}}, {{0, 64}, {50, 100}}, {{128, 64}, {250, 300}}};
    for (const auto &[node, position] : added) {
        anchors.push_back(undeformedOf(base, node.y, node.x));
        controls.push_back(position);
    }
    Bytes crafted(blob.begin(), blob.begin() + 113);
    Meshfold::CWarpBlob::appendPoints(crafted, anchors, controls);
    ASSERT_TRUE(CImageWarp::CheckStorageBulk(int(crafted.size()), crafted.data()));
    CImageLinearWarp warp(int(crafted.size()), crafted.data());
    EXPECT_EQ(nodeOf(warp, 64, 64), cv::Point2d(175, 175));
    const float *map = warp.GetWarpMap();
    for (int n = 0; n < 129 * 129 * 2; ++n)
        ASSERT_TRUE(std::isfinite(map[n]));
}

TEST(LinearWarp, DeleteAddedPointsKeepsTheMovedCorners)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    warp.AddHorizontalPoints();
    warp.AddVerticalPoints();
    const cv::Point at = windowOfNode(warp, 128, 128);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    warp.MovePointDelta(-60.0f, -35.0f);
    const cv::Point2d corner = nodeOf(warp, 128, 128);
    warp.DeleteAddedPoints();
    EXPECT_EQ(nodes(warp), kCorners);
    EXPECT_EQ(nodeOf(warp, 128, 128), corner);
    // The bilinear map of the corner quadrilateral
    const cv::Point2d centre =
        0.25 * (nodeOf(warp, 0, 0) + nodeOf(warp, 0, 128) + nodeOf(warp, 128, 0) + nodeOf(warp, 128, 128));
    EXPECT_LT(cv::norm(nodeOf(warp, 64, 64) - centre), 1e-9);
    const int steps = linear(warp).historySteps();
    warp.DeleteAddedPoints(); // records a step even with nothing to remove
    EXPECT_EQ(linear(warp).historySteps(), steps + 1);
}

TEST(LinearWarp, DragPastTheWindowClampsTheMapUntilTheRelease)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    const cv::Point at = windowOfNode(warp, 0, 0);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(-200, -150);
    EXPECT_EQ(mapAt(warp, 0, 0).x, 0.0f);
    EXPECT_EQ(mapAt(warp, 0, 0).y, 0.0f);
    warp.MouseLButtonUp(-200, -150);
    EXPECT_GT(mapAt(warp, 0, 0).x, 0.0f);
    EXPECT_GT(mapAt(warp, 0, 0).y, 0.0f);
    const float *map = warp.GetWarpMap();
    for (int n = 0; n < 129 * 129 * 2; ++n) {
        ASSERT_GT(map[n], 0.0f);
        ASSERT_LT(map[n], 1.0f);
    }
    EXPECT_TRUE(warp.CanStatusUndo());
}

TEST(LinearWarp, RestoresFromBarrelAndComplexBlobs)
{
    keepSharedTables();
    CImageBarrelWarp barrel(kWidth, kHeight, kAspect);
    const Bytes barrelBlob = blobOf(barrel);
    CImageLinearWarp fromBarrel(int(barrelBlob.size()), const_cast<unsigned char *>(barrelBlob.data()));
    EXPECT_EQ(nodes(fromBarrel), kCorners);
    CImageComplexWarp complex(kWidth, kHeight, kAspect);
    complex.AddHorizontalPoints();
    complex.AddHorizontalPoints();
    complex.AddVerticalPoints(); // 5 x 3 points
    const Bytes complexBlob = blobOf(complex);
    CImageLinearWarp fromComplex(int(complexBlob.size()), const_cast<unsigned char *>(complexBlob.data()));
    EXPECT_EQ(nodes(fromComplex).size(), 15u);
    EXPECT_EQ(nodes(fromComplex).count({16, 8}), 1u);
    EXPECT_LT(deformation(fromComplex), 1e-6);
}

TEST(LinearWarp, RestoreDropsStrayAndRepeatedAnchorsWithTheirControls)
{
    CImageLinearWarp base(kWidth, kHeight, kAspect);
    Meshfold::PointList anchors(linear(base).anchors()), controls(linear(base).controls());
    const cv::Point2d node = undeformedOf(base, 0, 64), below = undeformedOf(base, 64, 0);
    anchors.push_back(node + cv::Point2d(0.25, 0)); // on no display node
    controls.push_back(node + cv::Point2d(0, 500));
    anchors.push_back(node);
    controls.push_back(node + cv::Point2d(0, -30));
    anchors.push_back(node); // repeated: the first stays
    controls.push_back(node + cv::Point2d(0, 90));
    anchors.push_back(below);
    controls.push_back(below + cv::Point2d(-20, 0));
    Bytes blob = blobOf(base);
    Bytes crafted(blob.begin(), blob.begin() + 113);
    Meshfold::CWarpBlob::appendPoints(crafted, anchors, controls);
    CImageLinearWarp warp(int(crafted.size()), crafted.data());
    EXPECT_EQ(nodes(warp), with(kCorners, {{0, 16}, {16, 0}}));
    EXPECT_LT(cv::norm(nodeOf(warp, 0, 64) - (node + cv::Point2d(0, -30))), 1e-9);
    EXPECT_LT(cv::norm(nodeOf(warp, 64, 0) - (below + cv::Point2d(-20, 0))), 1e-9);
    // The stored view and window rect are kept
    EXPECT_TRUE(warp.implementation().windowRect() == base.implementation().windowRect());
}

} // namespace
