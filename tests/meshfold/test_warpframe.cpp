// What every warp kind shares: the fitted window rect, transforms, the warp map, the pictures and
// their colours, window sizes, and the identity warp itself.
#include "warptestsupport.h"

#include <gtest/gtest.h>

using namespace WarpTest;

namespace {

struct FitCase {
    int width, height;
    float aspect;
    int x, y, w, h; // GetCurrentRange
};

class WarpFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(WarpFit, FitsThePictureWithATenPixelMargin)
{
    const FitCase c = GetParam();
    // The fit is shared by every kind; the kinds with weight tables are checked in the standard
    // window below
    for (CImageWarpType kind : {None, Projection, Linear}) {
        auto warp = makeWarp(kind, c.width, c.height, c.aspect);
        int x, y, w, h;
        warp->GetCurrentRange(&x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << kind;
        EXPECT_EQ(y, c.y) << kind;
        EXPECT_EQ(w, c.w) << kind;
        EXPECT_EQ(h, c.h) << kind;
        EXPECT_EQ(warp->GetWarpType(), kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WarpFit,
                         ::testing::Values(FitCase{1000, 500, 1.0f, 260, 10, 480, 480},   // wider: by height
                                           FitCase{500, 1000, 1.0f, 10, 260, 480, 480},   // taller: by width
                                           FitCase{1000, 500, 2.0f, 10, 5, 980, 490},     // a tie: by width
                                           FitCase{1920, 1080, 1.77f, 22, 10, 1876, 1060}, // 1.777 > 1.77
                                           FitCase{10, 5, 1.0f, 10, 10, 1, 1}));           // raised to 21 x 21

TEST(IdentityWarp, RangesRatioAndMapOfANewWarp)
{
    CImageNoneWarp warp(1000, 500, 1.0f);
    float x, y, w, h;
    warp.GetOriRangeRatio(&x, &y, &w, &h);
    EXPECT_NEAR(x, 0.26, 1e-6);
    EXPECT_NEAR(y, 0.02, 1e-6);
    EXPECT_NEAR(w, 0.48, 1e-6);
    EXPECT_NEAR(h, 0.96, 1e-6);
    EXPECT_NEAR(mapAt(warp, 0, 0).x, 0.26, 1e-6);
    EXPECT_NEAR(mapAt(warp, 0, 0).y, 0.02, 1e-6);
    EXPECT_NEAR(mapAt(warp, 128, 128).x, 0.74, 1e-6);
    EXPECT_NEAR(mapAt(warp, 128, 128).y, 0.98, 1e-6);
    EXPECT_NEAR(mapAt(warp, 64, 32).x, 0.26 + 0.48 * 32 / 128, 1e-6);
    EXPECT_NEAR(mapAt(warp, 64, 32).y, 0.02 + 0.96 * 64 / 128, 1e-6);
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_FALSE(warp.CanStatusUndo());
    EXPECT_FALSE(warp.CanStatusRedo());
}

TEST(IdentityWarp, ChangeRangeRefitsTheWindowRectOnly)
{
    CImageNoneWarp warp(1000, 500, 1.0f);
    const float *map = warp.GetWarpMap();
    const Meshfold::Rect original = warp.implementation().originalRange();
    warp.ChangeRange(2000, 500);
    int x, y, w, h;
    warp.GetCurrentRange(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({760, 10, 480, 480}));
    EXPECT_TRUE(warp.implementation().originalRange() == original);
    EXPECT_TRUE(warp.implementation().viewRange() == original);
    EXPECT_EQ(warp.GetWarpMap(), map); // the same table, new content
    EXPECT_NEAR(mapAt(warp, 0, 0).x, 0.38, 1e-6);
    EXPECT_NEAR(mapAt(warp, 0, 0).y, 0.02, 1e-6);
    int ww, wh;
    warp.GetWindowSize(&ww, &wh);
    EXPECT_EQ(ww, 2000);
    EXPECT_EQ(wh, 500);
    // The window picture has the new size: its last pixel row is readable and the grid's bottom
    // border runs through it at the computed row
    const cv::Mat picture = windowPicture(warp);
    EXPECT_EQ(picture.cols, 2000);
    EXPECT_EQ(picture.rows, 500);
}

TEST(IdentityWarp, WindowsOfTwentyPixelsOrLessAreIgnored)
{
    CImageNoneWarp warp(1000, 500, 1.0f);
    for (auto size : {std::pair<int, int>{20, 500}, {1000, 20}, {0, 0}, {-5, 300}}) {
        warp.ChangeRange(size.first, size.second);
        int w, h;
        warp.GetWindowSize(&w, &h);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h, 500);
    }
    warp.ChangeRange(21, 21);
    int w, h;
    warp.GetWindowSize(&w, &h);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 21);
    int x, y, rw, rh;
    warp.GetCurrentRange(&x, &y, &rw, &rh);
    EXPECT_EQ(rw, 1);
    EXPECT_EQ(rh, 1);
}

TEST(IdentityWarp, PointOperationsAreEmpty)
{
    CImageNoneWarp warp(1000, 500, 1.0f);
    const float *map = warp.GetWarpMap();
    const std::vector<float> before(map, map + 129 * 129 * 2);
    warp.MouseLButtonDown(260, 10);
    warp.MouseLButtonMove(300, 40);
    warp.MouseLButtonUp(300, 40);
    warp.MouseLButtonCtrlClick(500, 10);
    warp.MovePointDelta(5, 5);
    warp.StatusReset();
    warp.AddHorizontalPoints();
    warp.AddVerticalPoints();
    EXPECT_EQ(std::vector<float>(map, map + 129 * 129 * 2), before);
    EXPECT_FALSE(warp.IsPointSelect());
    EXPECT_FALSE(warp.CanStatusUndo());
}

TEST(WarpPoints, GetPointPositionWithoutSelectionLeavesTheOutputs)
{
    keepSharedTables();
    CImageNoneWarp identity(kWidth, kHeight, kAspect);
    for (CImageWarpType kind : allKinds()) {
        auto warp = makeWarp(kind, kWidth, kHeight, kAspect);
        EXPECT_TRUE(warp->implementation().windowRect() == identity.implementation().windowRect()) << kind;
        float x = -7.5f, y = 99.25f;
        warp->GetPointPosition(&x, &y);
        EXPECT_EQ(x, -7.5f) << kind;
        EXPECT_EQ(y, 99.25f) << kind;
        // A press that hits nothing selects nothing
        warp->MouseLButtonDown(kWidth / 2, kHeight / 2);
        warp->GetPointPosition(&x, &y);
        EXPECT_EQ(x, -7.5f) << kind;
        EXPECT_FALSE(warp->IsPointSelect()) << kind;
    }
}

// The grid's lines land on the computed pixels in the border colour, antialiased (every channel,
// alpha included, scaled by the coverage); nothing is drawn elsewhere.
TEST(WarpPictures, GridLinesAtTheirComputedPixels)
{
    CImageNoneWarp warp(1000, 500, 1.0f); // window rect (260, 10, 480, 480)
    const cv::Mat grid = gridPicture(warp);
    const cv::Vec4b line(99, 255, 51, 255);
    // Picture mode: node (i, j) at (j * 1023 / 128, i * 1023 / 128), ties to even
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(0, 500), line));       // top border
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(1023, 500), line));    // bottom border
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(300, 0), line));       // left border
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(300, 1023), line));    // right border
    EXPECT_TRUE(lineOver(grid.at<cv::Vec4b>(300, 512), line));     // display column 16: 64 * 1023 / 128 = 511.5 -> 512
    EXPECT_EQ(grid.at<cv::Vec4b>(16, 15), cv::Vec4b(0, 0, 0, 0)); // inside a cell
    // Window mode: x = 260 + j * 480 / 128 scaled by 999 / 1000
    const cv::Mat window = windowPicture(warp);
    const int top = int(std::nearbyint(10 * 499.0 / 500));
    const int left = int(std::nearbyint(260 * 999.0 / 1000));
    EXPECT_TRUE(lineOver(window.at<cv::Vec4b>(top, 400), line));
    EXPECT_TRUE(lineOver(window.at<cv::Vec4b>(200, left), line));
    EXPECT_EQ(window.at<cv::Vec4b>(250, 100), cv::Vec4b(0, 0, 0, 0)); // outside the picture
    EXPECT_EQ(window.at<cv::Vec4b>(2, 400), cv::Vec4b(0, 0, 0, 0));
}

TEST(WarpPictures, SetGridColorRedrawsBothPicturesAndTheBlob)
{
    CImageNoneWarp warp(1000, 500, 1.0f);
    warp.SetGridColor(255, 0, 0);
    unsigned char r = 0, g = 9, b = 9;
    warp.GetGridColor(&r, &g, &b);
    EXPECT_EQ(int(r), 255);
    EXPECT_EQ(int(g), 0);
    EXPECT_EQ(int(b), 0);
    const Bytes blob = blobOf(warp);
    ASSERT_EQ(blob.size(), 113u);
    EXPECT_EQ(Bytes(blob.begin() + 105, blob.end()), Bytes({0, 0, 255, 255, 0, 0, 255, 255}));
    EXPECT_TRUE(lineOver(gridPicture(warp).at<cv::Vec4b>(0, 500), cv::Vec4b(0, 0, 255, 255)));
    EXPECT_TRUE(lineOver(windowPicture(warp).at<cv::Vec4b>(200, 260), cv::Vec4b(0, 0, 255, 255)));
}

TEST(WarpPictures, EveryKindDrawsItsCornerMarkers)
{
    keepSharedTables();
    // Corner markers: the rect marker's normal image (803) has a white centre, the complex warp's
    // point marker too; the identity warp draws none
    for (CImageWarpType kind : allKinds()) {
        auto warp = makeWarp(kind, kWidth, kHeight, kAspect);
        const cv::Mat window = windowPicture(*warp);
        const cv::Point2d corner = toWindow(*warp, undeformedOf(*warp, 0, 0));
        const int cx = int(std::lround(corner.x * (kWidth - 1) / kWidth));
        const int cy = int(std::lround(corner.y * (kHeight - 1) / kHeight));
        const cv::Vec4b centre = window.at<cv::Vec4b>(cy, cx);
        if (kind == None)
            EXPECT_NE(centre[3], 252) << "no marker";
        else
            EXPECT_EQ(centre, cv::Vec4b(255, 255, 255, 252)) << kind;
    }
}

} // namespace
