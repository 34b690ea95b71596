// The projection warp and the grid core it shares with the linear warp: the homography, the
// convexity rule, hit tests, drags and their history, restoring from other kinds.
#include "meshfold/cgridwarpcore.h"
#include "meshfold/cprojectionwarpimpl.h"
#include "warptestsupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using namespace WarpTest;

namespace {

const Meshfold::CGridWarpCore &core(const CWarpHandle &warp)
{
    return dynamic_cast<const Meshfold::CGridWarpCore &>(warp.implementation());
}

cv::Point windowPoint(const CWarpHandle &warp, const cv::Point2d &p)
{
    const cv::Point2d w = toWindow(warp, p);
    return {int(std::lround(w.x)), int(std::lround(w.y))};
}

// Selects control point k by pressing and releasing on it.
void select(CWarpHandle &warp, int k)
{
    const cv::Point at = windowPoint(warp, core(warp).controls()[size_t(k)]);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    ASSERT_EQ(core(warp).selected(), k);
}

TEST(ProjectionWarp, NewWarpIsTheIdentity)
{
    for (CImageWarpType kind : {Projection, Linear}) {
        auto warp = makeWarp(kind, kWidth, kHeight, kAspect);
        CImageNoneWarp identity(kWidth, kHeight, kAspect);
        EXPECT_EQ(core(*warp).controls().size(), 4u);
        EXPECT_EQ(core(*warp).controls(), core(*warp).anchors());
        EXPECT_LT(mapDistance(*warp, identity), 1e-6) << kind;
        EXPECT_FALSE(warp->CanStatusUndo());
        EXPECT_FALSE(warp->CanStatusRedo());
    }
}

// The top-left corner sits at window (10, 23.16...): distances truncate before the 6-pixel test
struct HitCase {
    int dx, dy;
    bool hit;
};

class GridHits : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(GridHits, SixPixelsAfterTruncation)
{
    const HitCase c = GetParam();
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    const cv::Point2d corner = toWindow(warp, core(warp).controls()[0]);
    ASSERT_NEAR(corner.x, 10.0, 1e-9);
    ASSERT_NEAR(corner.y - std::floor(corner.y), 0.1638, 1e-3);
    warp.MouseLButtonDown(10 + c.dx, 23 + c.dy);
    EXPECT_EQ(warp.IsPointSelect(), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Offsets, GridHits,
                         ::testing::Values(HitCase{6, 7, true},    // dy 6.84 truncates to 6
                                           HitCase{0, 8, false},   // dy 7.84
                                           HitCase{7, 0, false},   // dx 7
                                           HitCase{-6, -5, true},  // dy 5.16
                                           HitCase{-7, 0, false},
                                           HitCase{-6, -6, true},  // dy 6.16
                                           HitCase{-6, -7, false})); // dy 7.16

TEST(ProjectionWarp, MissKeepsTheSelectionAndLowerIndexWinsTies)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    select(warp, 1);
    warp.MouseLButtonDown(kWidth / 2, kHeight / 2); // nothing there
    EXPECT_EQ(core(warp).selected(), 1);
    // Corner 3 moved onto corner 2: a press there takes the lower index
    select(warp, 3);
    const cv::Point2d corner2 = core(warp).controls()[2];
    warp.MovePointTo(float(corner2.x), float(corner2.y));
    ASSERT_LT(cv::norm(core(warp).controls()[3] - core(warp).controls()[2]), 1e-3);
    const cv::Point at = windowPoint(warp, corner2);
    warp.MouseLButtonDown(at.x, at.y);
    EXPECT_EQ(core(warp).selected(), 2);
}

TEST(ProjectionWarp, HomographyTakesTheCornersWhereverTheyAre)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    select(warp, 1);
    warp.MovePointDelta(-40.0f, 30.0f);
    select(warp, 2);
    warp.MovePointDelta(25.0f, -10.0f);
    const auto &c = core(warp);
    std::vector<cv::Point2f> from, to;
    for (int k = 0; k < 4; ++k) {
        from.emplace_back(c.anchors()[size_t(k)]);
        to.emplace_back(c.controls()[size_t(k)]);
        EXPECT_LT(cv::norm(nodeOf(warp, k < 2 ? 0 : 128, k % 2 ? 128 : 0) - c.controls()[size_t(k)]), 1e-6);
    }
    // Against OpenCV's own four-point homography
    const cv::Mat h = cv::getPerspectiveTransform(from, to);
    for (auto [i, j] : {std::pair<int, int>{64, 64}, {10, 100}, {127, 3}}) {
        std::vector<cv::Point2d> in = {undeformedOf(warp, i, j)}, out;
        cv::perspectiveTransform(in, out, h);
        EXPECT_LT(cv::norm(nodeOf(warp, i, j) - out[0]), 1e-3) << i << ", " << j;
    }
    // Straight lines stay straight: the top row's nodes are collinear
    const cv::Point2d a = nodeOf(warp, 0, 0), b = nodeOf(warp, 0, 128), m = nodeOf(warp, 0, 50);
    EXPECT_NEAR((b - a).cross(m - a), 0.0, 1e-6);
}

TEST(ProjectionWarp, CornersMustStayStrictlyConvex)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    select(warp, 0);
    const cv::Point2d topRight = core(warp).controls()[1];
    const double y = core(warp).controls()[0].y;
    warp.MovePointTo(float(topRight.x - 1), float(y));
    EXPECT_NEAR(core(warp).controls()[0].x, float(topRight.x - 1), 1e-3);
    const int steps = core(warp).historySteps();
    EXPECT_FALSE(Meshfold::CProjectionWarpImpl::convex({topRight, topRight, core(warp).controls()[2], core(warp).controls()[3]}));
    for (double x : {topRight.x + 0.01, topRight.x + 5}) {
        warp.MovePointTo(float(x), float(y));
        EXPECT_NEAR(core(warp).controls()[0].x, float(topRight.x - 1), 1e-3); // refused
    }
    EXPECT_EQ(core(warp).historySteps(), steps);
    // Bottom-right onto the line through top-right and bottom-left
    CImageProjectionWarp second(kWidth, kHeight, kAspect);
    select(second, 3);
    const cv::Point2d tr = core(second).controls()[1], bl = core(second).controls()[2];
    const cv::Point2d onLine = 0.5 * (tr + bl);
    second.MovePointTo(float(onLine.x), float(onLine.y));
    EXPECT_EQ(core(second).controls()[3], core(second).anchors()[3]);
    EXPECT_FALSE(Meshfold::CProjectionWarpImpl::convex(
        {core(second).controls()[0], tr, bl, cv::Point2d(float(onLine.x), float(onLine.y))}));
    // A drag into a non-convex spot leaves the corner at the last good position
    const cv::Point start = windowPoint(second, core(second).controls()[3]);
    second.MouseLButtonDown(start.x, start.y);
    second.MouseLButtonMove(start.x - 20, start.y - 10);
    const cv::Point2d good = core(second).controls()[3];
    const cv::Point left = windowPoint(second, core(second).controls()[2]);
    second.MouseLButtonMove(left.x - 50, left.y); // past the bottom-left corner
    EXPECT_EQ(core(second).controls()[3], good);
}

TEST(ProjectionWarp, MirroredCornersAreRestoredAndNonConvexOnesGiveNoWarp)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    Bytes blob = blobOf(warp);
    const auto control = [](int k) { return size_t(117 + 16 * 4 + 16 * k); };
    // Mirrored: left and right corners swapped
    Bytes mirrored = blob;
    std::copy(blob.begin() + long(control(1)), blob.begin() + long(control(2)), mirrored.begin() + long(control(0)));
    std::copy(blob.begin() + long(control(0)), blob.begin() + long(control(1)), mirrored.begin() + long(control(1)));
    std::copy(blob.begin() + long(control(3)), blob.begin() + long(control(4)), mirrored.begin() + long(control(2)));
    std::copy(blob.begin() + long(control(2)), blob.begin() + long(control(3)), mirrored.begin() + long(control(3)));
    CImageProjectionWarp restored(int(mirrored.size()), mirrored.data());
    EXPECT_EQ(core(restored).controls()[0], blobControl(mirrored, 0));
    EXPECT_EQ(core(restored).controls()[0], core(warp).controls()[1]);
    // A bow tie: top corners swapped only
    Bytes bowTie = blob;
    std::copy(blob.begin() + long(control(1)), blob.begin() + long(control(2)), bowTie.begin() + long(control(0)));
    std::copy(blob.begin() + long(control(0)), blob.begin() + long(control(1)), bowTie.begin() + long(control(1)));
    CImageProjectionWarp untangled(int(bowTie.size()), bowTie.data());
    EXPECT_EQ(core(untangled).controls(), core(untangled).anchors());
    EXPECT_LT(deformation(untangled), 1e-6);
}

TEST(ProjectionWarp, FromALinearBlobTakesItsFourCorners)
{
    CImageLinearWarp linear(kWidth, kHeight, kAspect);
    linear.AddHorizontalPoints();
    linear.AddVerticalPoints();
    linear.AddHorizontalPoints(); // 4 + 2 + 3 + ... points
    select(linear, 1);
    linear.MovePointDelta(-20.0f, 15.0f);
    ASSERT_GE(core(linear).controls().size(), 10u);
    const Bytes blob = blobOf(linear);
    CImageProjectionWarp warp(int(blob.size()), const_cast<unsigned char *>(blob.data()));
    ASSERT_EQ(core(warp).controls().size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(core(warp).controls()[size_t(k)], core(linear).controls()[size_t(k)]);
}

TEST(ProjectionWarp, EditsThatDoNotApplyRecordNothing)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    warp.MovePointDelta(10.0f, 10.0f); // nothing selected
    select(warp, 0);
    const std::vector<float> before(warp.GetWarpMap(), warp.GetWarpMap() + 129 * 129 * 2);
    const cv::Point at = windowPoint(warp, core(warp).controls()[1]);
    warp.MouseLButtonCtrlClick(at.x, at.y);
    warp.DeletePoint();
    warp.AddHorizontalPoints();
    warp.DeleteHorizontalPoints();
    warp.AddVerticalPoints();
    warp.DeleteVerticalPoints();
    warp.DeleteAddedPoints();
    EXPECT_EQ(std::vector<float>(warp.GetWarpMap(), warp.GetWarpMap() + 129 * 129 * 2), before);
    EXPECT_FALSE(warp.CanStatusUndo());
    EXPECT_EQ(core(warp).controls().size(), 4u);
}

TEST(GridCore, ReleaseRecordsOnlyOffThePressPoint)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    const cv::Point at = windowPoint(warp, core(warp).controls()[3]);
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(at.x - 30, at.y - 20);
    warp.MouseLButtonMove(at.x, at.y);
    warp.MouseLButtonUp(at.x, at.y);
    EXPECT_FALSE(warp.CanStatusUndo());
    EXPECT_TRUE(warp.IsPointSelect()); // the selection stays
    warp.MouseLButtonDown(at.x, at.y);
    warp.MouseLButtonMove(at.x - 30, at.y - 20);
    warp.MouseLButtonUp(at.x - 30, at.y - 20);
    EXPECT_TRUE(warp.CanStatusUndo());
    EXPECT_EQ(core(warp).historySteps(), 2);
    // A release without a drag does nothing
    warp.MouseLButtonUp(5, 5);
    EXPECT_EQ(core(warp).historySteps(), 2);
}

TEST(GridCore, ResetUndoRedoAndTheSelectedMarker)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    select(warp, 3);
    warp.MovePointDelta(-50.0f, -40.0f);
    const Meshfold::PointList moved = core(warp).controls();
    // The selected corner shows the filled marker (801), the others the white-centred one (803)
    const auto markerCentre = [&](int k) {
        const cv::Mat picture = windowPicture(warp);
        const cv::Point2d p = toWindow(warp, core(warp).controls()[size_t(k)]);
        return picture.at<cv::Vec4b>(int(std::lround(p.y * (kHeight - 1) / kHeight)),
                                     int(std::lround(p.x * (kWidth - 1) / kWidth)));
    };
    EXPECT_EQ(markerCentre(3), cv::Vec4b(219, 239, 139, 252));
    EXPECT_EQ(markerCentre(0), cv::Vec4b(255, 255, 255, 252));
    warp.StatusReset();
    EXPECT_LT(deformation(warp), 1e-9);
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_TRUE(warp.CanStatusUndo());
    warp.StatusUndo();
    EXPECT_EQ(core(warp).controls(), moved);
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_EQ(markerCentre(3), cv::Vec4b(255, 255, 255, 252));
    EXPECT_TRUE(warp.CanStatusRedo());
    warp.StatusRedo();
    EXPECT_LT(deformation(warp), 1e-9);
    warp.StatusUndo();
    warp.StatusUndo();
    EXPECT_LT(deformation(warp), 1e-9);
    EXPECT_FALSE(warp.CanStatusUndo());
    warp.StatusUndo(); // at the first step: nothing
    EXPECT_EQ(core(warp).historySteps(), 3);
    // A new step after undos drops the later ones
    select(warp, 0);
    warp.MovePointDelta(5.0f, 5.0f);
    EXPECT_FALSE(warp.CanStatusRedo());
    EXPECT_EQ(core(warp).historySteps(), 2);
}

TEST(GridCore, ChangeRangeKeepsHistoryViewAndSelection)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    select(warp, 1);
    warp.MovePointDelta(60.0f, -30.0f); // out of the picture: the view grows
    const Meshfold::Rect view = warp.implementation().viewRange();
    EXPECT_GT(view.w, warp.implementation().originalRange().w);
    warp.ChangeRange(800, 800);
    EXPECT_TRUE(warp.implementation().viewRange() == view);
    EXPECT_EQ(core(warp).selected(), 1);
    EXPECT_EQ(core(warp).historySteps(), 2);
    // The moved corner's map entry lies in the new window
    const cv::Point2d w = toWindow(warp, core(warp).controls()[1]);
    EXPECT_NEAR(mapAt(warp, 0, 128).x, w.x / 800, 1e-6);
    EXPECT_NEAR(mapAt(warp, 0, 128).y, w.y / 800, 1e-6);
}

} // namespace

namespace {

// Markers are 10 window pixels scaled to the picture: in the 1024 x 1024 grid picture of a
// 500 x 300 window, round(1024 * 10 / 500) = 20 wide and round(1024 * 10 / 300) = 34 high
TEST(GridCore, MarkersScaleWithThePicture)
{
    CImageLinearWarp warp(500, 300, 1.77f);
    const cv::Mat grid = gridPicture(warp);
    // The top-left corner's marker covers columns 0 to 9 and rows 0 to 16 of the picture
    EXPECT_EQ(grid.at<cv::Vec4b>(5, 5), cv::Vec4b(255, 255, 255, 252));   // its white centre
    EXPECT_EQ(grid.at<cv::Vec4b>(16, 0), cv::Vec4b(219, 239, 139, 252));  // its border
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(17, 0), cv::Vec4b(99, 255, 51, 255))); // the left border line
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(0, 10), cv::Vec4b(99, 255, 51, 255)));  // the top border line
    // In the window picture they are 10 x 10
    const cv::Mat window = windowPicture(warp);
    const cv::Point2d c = toWindow(warp, undeformedOf(warp, 0, 0));
    const int x = int(std::lround(c.x * 499 / 500)), y = int(std::lround(c.y * 299 / 300));
    EXPECT_EQ(window.at<cv::Vec4b>(y, x), cv::Vec4b(255, 255, 255, 252));
    EXPECT_EQ(window.at<cv::Vec4b>(y - 5, x - 5)[3], 252); // the marker's corner
    EXPECT_NE(window.at<cv::Vec4b>(y - 6, x - 6)[3], 252); // outside it
}

} // namespace
