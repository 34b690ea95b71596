// The barrel warp: straight edges when fresh, corners carrying their handles, the boundary's
// pull on the inside, hit tests between corners and handles, history, blobs and degenerate edges.
#include "meshfold/cbarrelwarpimpl.h"
#include "warptestsupport.h"

#include <gtest/gtest.h>

using namespace WarpTest;

namespace {

const Meshfold::CBarrelWarpImpl &barrel(const CWarpHandle &warp)
{
    return dynamic_cast<const Meshfold::CBarrelWarpImpl &>(warp.implementation());
}

cv::Point windowOf(const CWarpHandle &warp, int k)
{
    const cv::Point2d w = toWindow(warp, barrel(warp).controls()[size_t(k)]);
    return {int(std::lround(w.x)), int(std::lround(w.y))};
}

void select(CImageBarrelWarp &warp, int k)
{
    const cv::Point at = windowOf(warp, k);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    ASSERT_EQ(barrel(warp).selected(), k);
}

class BarrelWarp : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keepSharedTables(); }
};

TEST_F(BarrelWarp, FreshWarpHasStraightEdgesAndTheIdentityMap)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    CImageNoneWarp identity(kWidth, kHeight, kAspect);
    EXPECT_LT(mapDistance(warp, identity), 1e-6);
    EXPECT_LT(deformation(warp), 1e-6);
    // Default handles at nodes 21 and 107 of the edges
    const Meshfold::PointList &c = barrel(warp).controls();
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[4], undeformedOf(warp, 0, 21));
    EXPECT_EQ(c[5], undeformedOf(warp, 21, 0));
    EXPECT_EQ(c[6], undeformedOf(warp, 0, 107));
    EXPECT_EQ(c[7], undeformedOf(warp, 21, 128));
    EXPECT_EQ(c[8], undeformedOf(warp, 128, 21));
    EXPECT_EQ(c[9], undeformedOf(warp, 107, 0));
    EXPECT_EQ(c[10], undeformedOf(warp, 128, 107));
    EXPECT_EQ(c[11], undeformedOf(warp, 107, 128));
    EXPECT_EQ(barrel(warp).anchors(), c);
    // The tables are shared with the other objects of this original range
    CImageBarrelWarp second(kWidth, kHeight, kAspect);
    EXPECT_EQ(&barrel(second).tables(), &barrel(warp).tables());
}

TEST_F(BarrelWarp, HitsBetweenACornerAndItsHandle)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    select(warp, 4);
    // Handle 4 three window pixels right of corner 0
    const cv::Point2d corner = barrel(warp).controls()[0];
    const double scale = warp.implementation().toWindow().sx;
    warp.MovePointTo(float(corner.x + 3 / scale), float(corner.y));
    const cv::Point2d c0 = toWindow(warp, barrel(warp).controls()[0]);
    const cv::Point2d h4 = toWindow(warp, barrel(warp).controls()[4]);
    ASSERT_NEAR(h4.x - c0.x, 3.0, 1e-3);
    // Nearer to the handle by the larger distance: the handle
    warp.MouseLButtonDown(int(std::floor(h4.x)) + 1, int(std::floor(h4.y)));
    EXPECT_EQ(barrel(warp).selected(), 4);
    warp.MouseLButtonUp(0, 0);
    // Nearer to the corner
    warp.MouseLButtonDown(int(std::floor(c0.x)), int(std::floor(c0.y)));
    EXPECT_EQ(barrel(warp).selected(), 0);
    warp.MouseLButtonUp(0, 0);
    // Handle 4 onto the corner: equal distances take the corner
    select(warp, 4);
    warp.MovePointTo(float(corner.x), float(corner.y));
    const cv::Point at = windowOf(warp, 0);
    warp.MouseLButtonDown(at.x, at.y);
    EXPECT_EQ(barrel(warp).selected(), 0);
    warp.MouseLButtonUp(at.x, at.y);
    // Seven pixels off every point: nothing, the selection stays
    const cv::Point2d c1 = toWindow(warp, barrel(warp).controls()[1]);
    warp.MouseLButtonDown(int(std::lround(c1.x)) + 8, int(std::lround(c1.y)));
    EXPECT_EQ(barrel(warp).selected(), 0);
}

TEST_F(BarrelWarp, CornerTakesItsHandlesAndAHandleBendsItsEdge)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    const Meshfold::PointList before = barrel(warp).controls();
    select(warp, 0);
    warp.MovePointDelta(10.0f, 0.0f);
    const Meshfold::PointList &after = barrel(warp).controls();
    for (int k : {0, 4, 5})
        EXPECT_LT(cv::norm(after[size_t(k)] - (before[size_t(k)] + cv::Point2d(10, 0))), 1e-9) << k;
    for (int k : {1, 2, 3, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(after[size_t(k)], before[size_t(k)]) << k;
    warp.StatusReset();
    // Handle 4 pulled upward bends the top edge; the pull fades toward the bottom
    select(warp, 4);
    warp.MovePointDelta(0.0f, -60.0f);
    const auto lift = [&](int i) { return undeformedOf(warp, i, 30).y - nodeOf(warp, i, 30).y; };
    EXPECT_GT(lift(0), 5.0);
    EXPECT_GT(lift(0), lift(16));
    EXPECT_GT(lift(16), lift(64));
    EXPECT_GT(lift(64), lift(127));
    EXPECT_LT(std::fabs(lift(128)), 0.05);
    // The corners stay where they are
    EXPECT_LT(cv::norm(nodeOf(warp, 0, 0) - undeformedOf(warp, 0, 0)), 1e-3);
}

TEST_F(BarrelWarp, DragHistoryAndReset)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    const cv::Point at = windowOf(warp, 3);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(at.x - 25, at.y - 25);
    // The first move puts the point under the pointer; the view waits for the release
    const cv::Point2d moved = toWindow(warp, barrel(warp).controls()[3]);
    EXPECT_NEAR(moved.x, at.x - 25, 1e-6);
    warp.MouseLButtonMove(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    EXPECT_FALSE(warp.CanStatusUndo());
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(at.x - 25, at.y - 25);
    warp.MouseLButtonUp(at.x - 25, at.y - 25);
    EXPECT_TRUE(warp.CanStatusUndo());
    EXPECT_GT(deformation(warp), 10.0);
    warp.StatusReset();
    EXPECT_LT(deformation(warp), 1e-6);
    EXPECT_TRUE(warp.CanStatusUndo());
    EXPECT_FALSE(warp.IsPointSelect());
    warp.StatusUndo();
    EXPECT_GT(deformation(warp), 10.0);
    warp.StatusUndo();
    EXPECT_LT(deformation(warp), 1e-6);
    EXPECT_FALSE(warp.CanStatusUndo());
    EXPECT_EQ(barrel(warp).historySteps(), 3);
}

TEST_F(BarrelWarp, BlobsOfBarrelAndProjection)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    select(warp, 7);
    warp.MovePointDelta(30.0f, 5.0f);
    Bytes blob = blobOf(warp);
    ASSERT_EQ(blob.size(), 501u);
    EXPECT_EQ(blob[0], 0x15);
    // A sound but different stored view and window: restoring refits them
    putDouble(blob, 41 + 16, 5000.0);
    putDouble(blob, 73, 1.0);
    CImageBarrelWarp copy(int(blob.size()), blob.data());
    EXPECT_EQ(barrel(copy).controls(), barrel(warp).controls());
    EXPECT_EQ(barrel(copy).anchors(), barrel(warp).anchors());
    EXPECT_TRUE(copy.implementation().viewRange() == warp.implementation().viewRange());
    EXPECT_TRUE(copy.implementation().windowRect() == warp.implementation().windowRect());
    EXPECT_LT(mapDistance(copy, warp), 1e-6);
    // From a projection: its corners, each handle at the default offset from its corner
    CImageProjectionWarp projection(kWidth, kHeight, kAspect);
    const cv::Point2d c = toWindow(projection, undeformedOf(projection, 128, 128));
    projection.MouseLButtonDown(int(std::lround(c.x)), int(std::lround(c.y)));
    projection.MovePointDelta(-40.0f, -20.0f);
    Bytes projectionBlob = blobOf(projection);
    CImageBarrelWarp fromProjection(int(projectionBlob.size()), projectionBlob.data());
    const Meshfold::PointList &p = barrel(fromProjection).controls();
    EXPECT_EQ(p[3], blobControl(projectionBlob, 3));
    const double step = warp.implementation().originalRange().w / 128;
    EXPECT_NEAR(p[10].x - p[3].x, -21 * step, 1e-9); // bottom handle, 21 node steps left
    EXPECT_NEAR(p[10].y, p[3].y, 1e-9);
    EXPECT_NEAR(p[11].x, p[3].x, 1e-9);
}

TEST_F(BarrelWarp, CoincidingPointsGiveNoNaN)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    Bytes blob = blobOf(warp);
    for (int k = 0; k < 12; ++k) {
        putDouble(blob, 117 + 16 * 12 + 16 * size_t(k), 400.0);
        putDouble(blob, 117 + 16 * 12 + 16 * size_t(k) + 8, 300.0);
    }
    CImageBarrelWarp collapsed(int(blob.size()), blob.data());
    const float *map = collapsed.GetWarpMap();
    for (int n = 0; n < 129 * 129 * 2; ++n)
        ASSERT_TRUE(std::isfinite(map[n])) << n;
    // Every edge is the one point: the boundary's mean goes there
    EXPECT_LT(cv::norm(nodeOf(collapsed, 0, 64) - cv::Point2d(400, 300)), 1e-3);
}

TEST_F(BarrelWarp, HandleLinesAreWhiteOverRedGridLines)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    warp.SetGridColor(255, 0, 0);
    const cv::Mat picture = windowPicture(warp);
    // The top border between the corner and handle 4 carries the white handle line; beyond the
    // handle it is the red grid line
    const cv::Point2d c0 = toWindow(warp, undeformedOf(warp, 0, 0));
    const int row = int(std::nearbyint(c0.y * (kHeight - 1) / kHeight));
    const auto column = [&](int j) {
        return int(std::nearbyint(toWindow(warp, undeformedOf(warp, 0, j)).x * (kWidth - 1) / kWidth));
    };
    EXPECT_TRUE(whiteOverRed(picture.at<cv::Vec4b>(row, column(12))));
    EXPECT_TRUE(redOnly(picture.at<cv::Vec4b>(row, column(40))));
    EXPECT_TRUE(whiteOverRed(picture.at<cv::Vec4b>(row, column(116))));
}

} // namespace
