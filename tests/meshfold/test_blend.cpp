// The blend library on real OpenCV: curve tools (default curve, table, modes, record), regions
// (shapes, record, containment, hit test, removal, mask) and the blend editor (regions, drags,
// modes, alpha map, history, record checks).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "meshfold/ccalibtool.h"
#include "meshfold/ccoloradjust.h"
#include "meshfold/regiontype.h"

namespace {

std::vector<unsigned char> recordOf(CCalibTool &tool)
{
    int size = 0;
    unsigned char *bytes = nullptr;
    tool.OutputStorageBulk(&size, &bytes);
    return std::vector<unsigned char>(bytes, bytes + size);
}

std::vector<unsigned char> recordOf(CColorAdjust &editor)
{
    int size = 0;
    unsigned char *bytes = nullptr;
    editor.OutputStorageBulk(&size, &bytes);
    return std::vector<unsigned char>(bytes, bytes + size);
}

// Channel c (0 blue .. 3 alpha) of the alpha map at (x, y).
int alphaAt(CColorAdjust &editor, int x, int y, int c = 0)
{
    int w = 0, h = 0;
    editor.GetImageSize(&w, &h);
    return editor.GetAlphaMap()[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
}

std::vector<cv::Point> pointsOf(CCalibTool &tool)
{
    std::vector<cv::Point> points;
    for (int i = 0; i < tool.PointCount(); ++i) {
        int x = 0, y = 0;
        tool.GetPoint(i, &x, &y, nullptr);
        points.push_back({x, y});
    }
    return points;
}

} // namespace

TEST(CurveTool, ANewToolHasTheDefaultCurve)
{
    CCalibTool tool(0, nullptr, nullptr, nullptr);
    const std::vector<cv::Point> expected{{0, 0}, {170, 17}, {380, 291}, {511, 511}};
    EXPECT_EQ(pointsOf(tool), expected);
    int kind = -1;
    tool.GetPoint(1, nullptr, nullptr, &kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(tool.SampleCount(), 50);
    EXPECT_EQ(tool.GetBlackAlpha(), 0);
    EXPECT_EQ(tool.GetAlpha()[255], 255);
    EXPECT_LT(tool.GetAlpha()[64], tool.GetAlpha()[192]) << "the curve rises across the ramp";
    const std::vector<unsigned char> record = recordOf(tool);
    ASSERT_EQ(record.size(), 58u);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[1], 0);
    double parameter = 0;
    std::memcpy(&parameter, record.data() + 2, 8);
    EXPECT_DOUBLE_EQ(parameter, 0.34);
}

TEST(CurveTool, TheParameterBendsTheThirdPoint)
{
    const struct {
        double given, stored;
        cv::Point third;
    } cases[] = {{0.0, 0.0, {502, 255}}, {1.0, 1.0, {255, 498}}, {2.0, 1.0, {255, 498}}, {-1.0, 0.0, {502, 255}}};
    for (const auto &c : cases) {
        CCalibTool tool(0, nullptr, nullptr, nullptr);
        tool.SetAdjustParams(c.given);
        EXPECT_DOUBLE_EQ(tool.GetAdjustParam(), c.stored) << c.given;
        EXPECT_EQ(pointsOf(tool)[2], c.third) << c.given;
    }
    CCalibTool tool(0, nullptr, nullptr, nullptr);
    tool.SetAdjustParams(2.0);
    EXPECT_DOUBLE_EQ(tool.SetAdjustMode(1), 0.0);
    EXPECT_DOUBLE_EQ(tool.SetAdjustMode(0), 1.0) << "back from free mode returns the stored parameter";
}

TEST(CurveTool, FreeModeAddsDragsAndRemovesPoints)
{
    CCalibTool tool(0, nullptr, nullptr, nullptr);
    tool.ChangeRange(512, 512);
    tool.MouseLButtonDown(256, 256);
    EXPECT_EQ(tool.PointCount(), 4) << "parameter mode ignores the mouse";
    tool.SetAdjustMode(1);
    tool.MouseLButtonDown(256, 256);
    ASSERT_EQ(tool.PointCount(), 5);
    EXPECT_TRUE(tool.IsPointMoveMode());
    int x = 0, y = 0, kind = -1;
    tool.GetPoint(2, &x, &y, &kind);
    EXPECT_EQ(cv::Point(x, y), cv::Point(256, 256));
    EXPECT_EQ(kind, 0);
    tool.MouseRButtonDown(100, 400);
    EXPECT_EQ(tool.PointCount(), 6);
    // Up one percent moves by round(5.11) = 5 curve units
    tool.MouseLButtonDown(256, 256);
    tool.PointMoveDelta(0, 1);
    EXPECT_EQ(pointsOf(tool)[3], cv::Point(256, 251));
    tool.PointPosMaskTo(1.5, 50);
    EXPECT_EQ(pointsOf(tool)[3], cv::Point(256, 251)) << "out of range: ignored";
    tool.PointPosMaskTo(0.5, 50);
    EXPECT_EQ(pointsOf(tool)[3], cv::Point(256, 256));
    // A drag to -50 clamps to 0; a drag far out removes the point
    tool.MouseLButtonMove(-50, 256);
    EXPECT_EQ(pointsOf(tool)[1], cv::Point(0, 256));
    tool.MouseLButtonMove(-150, 256);
    EXPECT_EQ(tool.PointCount(), 5);
    EXPECT_FALSE(tool.IsPointMoveMode());
}

TEST(CurveTool, TheFirstPointDecidesTheBlackLevel)
{
    CCalibTool tool(0, nullptr, nullptr, nullptr);
    tool.ChangeRange(512, 512);
    tool.SetAdjustMode(1);
    tool.MouseLButtonDown(0, 0);
    tool.MouseLButtonMove(100, 511);
    EXPECT_EQ(tool.GetBlackAlpha(), 255);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(tool.GetAlpha()[i], 255) << i;
}

TEST(CurveTool, RecordsRoundTripAndEmptyRecordsGiveTheDefaultCurve)
{
    CCalibTool tool(0, nullptr, nullptr, nullptr);
    tool.SetAdjustParams(0.5);
    std::vector<unsigned char> record = recordOf(tool);
    CCalibTool copy(int(record.size()), record.data());
    EXPECT_EQ(pointsOf(copy), pointsOf(tool));
    EXPECT_EQ(std::memcmp(copy.GetAlpha(), tool.GetAlpha(), 256), 0);

    std::vector<unsigned char> empty(record.begin(), record.begin() + 10);
    CCalibTool restored(int(empty.size()), empty.data());
    EXPECT_EQ(restored.PointCount(), 4);
    EXPECT_EQ(restored.GetAlpha()[255], 255);
    CCalibTool nothing(0, nullptr);
    EXPECT_EQ(nothing.SampleCount(), 50);
}

TEST(CurveTool, AWhiteToolCopiesItsEditsToItsPartners)
{
    CCalibTool red(0, nullptr, nullptr, nullptr), green(0, nullptr, nullptr, nullptr), blue(0, nullptr, nullptr, nullptr);
    CCalibTool white(1, &red, &green, &blue);
    white.SetAdjustParams(1.0);
    for (CCalibTool *tool : {&red, &green, &blue})
        EXPECT_EQ(pointsOf(*tool)[2], cv::Point(255, 498));
    red.SetAdjustParams(0.0);
    EXPECT_EQ(pointsOf(green)[2], cv::Point(255, 498)) << "a colour tool changes only itself";
    // A cancel reaches the colour tools too
    white.EndWithCancel();
    EXPECT_EQ(pointsOf(red)[2], cv::Point(380, 291));
}

TEST(BlendRegion, ALeftBandHasItsShapeContainmentAndRecord)
{
    CColorAdjust editor(1000, 500, 1000, 500);
    editor.AddLeftRegion();
    ASSERT_TRUE(editor.IsRegionSelected());
    EXPECT_TRUE(editor.CanStatusUndo());
    // Black left of 100, ramp to 300, untouched from there
    EXPECT_EQ(alphaAt(editor, 50, 250), 0);
    EXPECT_EQ(alphaAt(editor, 99, 250), 0);
    const int mid = alphaAt(editor, 200, 250);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 255);
    EXPECT_LE(alphaAt(editor, 150, 250), mid);
    EXPECT_EQ(alphaAt(editor, 320, 250), 255);
    EXPECT_EQ(alphaAt(editor, 50, 250, 3), 255) << "channel 3 stays 255";
    // 12 + (4 + 42 + 4 x 58 + 4 x (2 x 6 + 2 + 2 + 2)) bytes
    EXPECT_EQ(recordOf(editor).size(), size_t(12 + 4 + 42 + 4 * 58 + 4 * 18));
}

TEST(BlendRegion, ContainsAndHitTestFollowTheGeometry)
{
    Meshfold::RegionType band(1000, 500, 1000, 500);
    band.points = {{0, 0}, {0, 500}, {100, 0}, {100, 500}, {300, 0}, {300, 500}};
    band.edgeLine = {0, 1};
    band.startLine = {2, 3};
    band.endLine = {4, 5};
    EXPECT_TRUE(band.Contains(50, 250));
    EXPECT_TRUE(band.Contains(250, 250));
    EXPECT_FALSE(band.Contains(350, 250));
    bool inserted = true;
    EXPECT_EQ(band.HitTest(100, 0, &inserted), 2);
    EXPECT_FALSE(inserted);
    // 4 pixels beside the start line, away from points: a new rung
    EXPECT_EQ(band.HitTest(104, 250, &inserted), 6);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(band.startLine.size(), 3u);
    EXPECT_EQ(band.points[6], cv::Point(100, 250));
    EXPECT_EQ(band.points[7], cv::Point(300, 250));
    EXPECT_EQ(band.HitTest(200, 250, &inserted), -1);
    EXPECT_EQ(band.HitTest(600, 250, &inserted), -2);
    // Three rungs: removing one works, then the minimum holds
    EXPECT_TRUE(band.RemovePoint(6));
    EXPECT_EQ(band.points.size(), 6u);
    EXPECT_FALSE(band.RemovePoint(2)) << "two rungs stay";
    EXPECT_TRUE(band.RemovePoint(0)) << "one of two edge points";
    EXPECT_FALSE(band.RemovePoint(band.edgeLine[0])) << "the last edge point stays";
}

TEST(BlendRegion, TheClosingEdgeOfARectangleInsertsAtPositionZero)
{
    Meshfold::RegionType rect(1000, 1000, 1000, 1000);
    rect.points = {{350, 350}, {350, 650}, {650, 650}, {650, 350}, {200, 200}, {200, 800}, {800, 800}, {800, 200}};
    rect.startLine = {0, 1, 2, 3};
    rect.endLine = {4, 5, 6, 7};
    rect.closed = true;
    bool inserted = false;
    // On the end line from rung 3 (800, 200) back to rung 0 (200, 200)
    const int hit = rect.HitTest(500, 202, &inserted);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(hit, 9);
    EXPECT_EQ(rect.startLine.front(), 8);
    EXPECT_EQ(rect.endLine.front(), 9);
}

TEST(BlendRegion, DisabledRegionsAndOverlapsCombine)
{
    CColorAdjust editor(1000, 500, 1000, 500);
    editor.AddLeftRegion();
    editor.DisableRegion();
    EXPECT_EQ(alphaAt(editor, 10, 10), 255);
    editor.EnableRegion();
    EXPECT_EQ(alphaAt(editor, 10, 10), 0);
    // A top band over the left band: both darken in the ramps
    editor.AddTopRegion();
    const int both = alphaAt(editor, 200, 100);
    editor.DisableRegion();
    EXPECT_LT(both, alphaAt(editor, 200, 100));
}

TEST(BlendEditor, ANewEditorIsEmpty)
{
    CColorAdjust editor(1920, 1080, 1920, 1080);
    int ww = 0, wh = 0;
    editor.GetWinPicSize(&ww, &wh);
    EXPECT_EQ(ww, 2304);
    EXPECT_EQ(wh, 1296);
    std::vector<unsigned char> pic(size_t(1920) * 1080 * 4, 7);
    editor.GetPic(pic.data());
    EXPECT_EQ(std::count(pic.begin(), pic.end(), 0), long(pic.size()));
    EXPECT_EQ(alphaAt(editor, 0, 0), 255);
    EXPECT_FALSE(editor.CanStatusUndo());
    EXPECT_FALSE(editor.CanStatusRedo());
    EXPECT_EQ(recordOf(editor).size(), 12u);
    editor.ChangeRange(1000, 500);
    editor.GetWinPicSize(&ww, &wh);
    EXPECT_EQ(ww, 1200);
    EXPECT_EQ(wh, 600);
}

TEST(BlendEditor, PressesSelectDragsStoreOneStep)
{
    CColorAdjust editor(1000, 500, 1000, 500);
    editor.AddLeftRegion();
    editor.AddRightRegion();
    editor.AddTopRegion();
    // A press in the left band (under the top band only at the top) selects it and moves it last
    editor.MouseLButtonDown(50, 300);
    editor.MouseLButtonUp(50, 300);
    EXPECT_FALSE(editor.CanStatusRedo());
    // Press on empty space keeps the selection
    editor.MouseLButtonDown(500, 300);
    EXPECT_TRUE(editor.IsRegionSelected());
    editor.MouseLButtonUp(500, 300);
    // Moving the selected band by one pixel stores one step, undone at once
    const int before = alphaAt(editor, 200, 300);
    editor.MouseLButtonDown(50, 300);
    editor.MouseLButtonMove(51, 300);
    editor.MouseLButtonUp(51, 300);
    EXPECT_LT(alphaAt(editor, 200, 300), before) << "the ramp moved right";
    editor.StatusUndo();
    EXPECT_EQ(alphaAt(editor, 200, 300), before);
    EXPECT_FALSE(editor.IsRegionSelected()) << "undo deselects";
    // A press and release in place stores nothing
    editor.MouseLButtonDown(50, 300);
    editor.MouseLButtonUp(50, 300);
    EXPECT_TRUE(editor.CanStatusRedo()) << "the redo step is still there";
}

TEST(BlendEditor, PointEditingInsertsAndEndsOutside)
{
    CColorAdjust editor(1000, 500, 1000, 500);
    editor.AddLeftRegion();
    editor.MouseLDblClick(50, 250);
    editor.MouseLButtonDown(104, 250);
    EXPECT_TRUE(editor.IsRegionPointMoveMode()) << "a rung inserted on the start line";
    editor.MouseLButtonMove(150, 250);
    editor.MouseLButtonUp(150, 250);
    EXPECT_EQ(alphaAt(editor, 140, 250), 0) << "the start line bends out to 150";
    editor.DeleteOperation();
    EXPECT_FALSE(editor.IsRegionPointMoveMode());
    // A press outside the region ends point editing at the release
    editor.MouseLButtonDown(900, 250);
    editor.MouseLButtonUp(900, 250);
    EXPECT_TRUE(editor.IsRegionMoveMode());
}

TEST(BlendEditor, ScaleAndRotateDragsAreStored)
{
    CColorAdjust editor(1000, 1000, 1000, 1000);
    editor.AddRectRegion();
    editor.ChangeToScaleMode();
    EXPECT_EQ(editor.EditMode(), 1);
    const std::vector<unsigned char> before = recordOf(editor);
    editor.MouseLButtonDown(800, 500);
    editor.MouseLButtonMove(900, 500);
    editor.MouseLButtonUp(900, 500);
    EXPECT_NE(recordOf(editor), before);
    editor.StatusUndo();
    EXPECT_EQ(recordOf(editor), before) << "one undo step for the scale drag";
    // Rotating about the centre with the pointer on the centre keeps the points
    CColorAdjust rotating(1000, 1000, 1000, 1000);
    rotating.AddRectRegion();
    rotating.ChangeToRotateMode();
    EXPECT_TRUE(rotating.IsScaleRotateCenter(500, 500));
    rotating.MouseLButtonDown(800, 500);
    const std::vector<unsigned char> still = recordOf(rotating);
    rotating.MouseLButtonMove(500, 500);
    EXPECT_EQ(recordOf(rotating), still) << "no angle at the centre";
    rotating.MouseLButtonMove(500, 800);
    EXPECT_NE(recordOf(rotating), still);
}

TEST(BlendEditor, ResetUndoAndRecordsRoundTrip)
{
    CColorAdjust editor(640, 360, 1920, 1080);
    editor.AddLeftRegion();
    editor.AddElipsRegion();
    const std::vector<unsigned char> two = recordOf(editor);
    editor.StatusReset();
    EXPECT_EQ(editor.RegionCount(), 0);
    EXPECT_EQ(alphaAt(editor, 10, 10), 255);
    editor.StatusUndo();
    EXPECT_EQ(editor.RegionCount(), 2);
    EXPECT_EQ(recordOf(editor), two);
    std::vector<unsigned char> bytes = two;
    ASSERT_TRUE(CColorAdjust::CheckStorageBulk(int(bytes.size()), bytes.data()));
    CColorAdjust restored(int(bytes.size()), bytes.data(), 1920, 1080);
    EXPECT_EQ(restored.RegionCount(), 2);
    EXPECT_EQ(recordOf(restored), two);
    EXPECT_EQ(alphaAt(restored, 5, 180), 0);
}

TEST(BlendEditor, UnsoundRecordsAreRefusedOrLoseTheirBadRegions)
{
    CColorAdjust editor(640, 360, 1920, 1080);
    editor.AddLeftRegion();
    editor.AddTopRegion();
    const std::vector<unsigned char> good = recordOf(editor);
    auto withInt = [&](size_t offset, int32_t value) {
        std::vector<unsigned char> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    const struct {
        const char *what;
        std::vector<unsigned char> bytes;
        bool sound;
    } cases[] = {{"width 1", withInt(0, 1), false},
                 {"height 20000", withInt(4, 20000), false},
                 {"count past the bytes", withInt(8, 3), false},
                 {"negative count", withInt(8, -1), false},
                 {"entry size past the bytes", withInt(12, 1 << 20), false},
                 {"short", std::vector<unsigned char>(good.begin(), good.begin() + 11), false},
                 {"sound", good, true}};
    for (const auto &c : cases) {
        std::vector<unsigned char> bytes = c.bytes;
        EXPECT_EQ(CColorAdjust::CheckStorageBulk(int(bytes.size()), bytes.data()), c.sound) << c.what;
    }
    // The first region's point count made huge: that region is dropped, the other stays
    const size_t regionStart = 16;
    const size_t pointsAt = regionStart + 4 + 4 + 1 + 1 + 4 * (4 + 58);
    std::vector<unsigned char> bad = withInt(pointsAt, 1 << 28);
    ASSERT_TRUE(CColorAdjust::CheckStorageBulk(int(bad.size()), bad.data()));
    CColorAdjust restored(int(bad.size()), bad.data(), 1920, 1080);
    EXPECT_EQ(restored.RegionCount(), 1);
}

TEST(BlendEditor, CurveEditsReachTheAlphaMap)
{
    CColorAdjust editor(1000, 500, 1000, 500);
    editor.AddLeftRegion();
    const int before = alphaAt(editor, 200, 250);
    CCalibTool *white = editor.CalibRegionWhiteCurve();
    ASSERT_TRUE(white);
    white->SetAdjustParams(1.0);
    EXPECT_NE(alphaAt(editor, 200, 250), before);
    // Only the red curve: only the red channel (2) changes
    const int blue = alphaAt(editor, 200, 250, 0);
    editor.CalibRegionRedCurve()->SetAdjustParams(0.0);
    EXPECT_EQ(alphaAt(editor, 200, 250, 0), blue);
    EXPECT_NE(alphaAt(editor, 200, 250, 2), blue);
    white->EndWithOK();
    EXPECT_TRUE(editor.CanStatusUndo());
    EXPECT_FALSE(editor.CanStatusRedo());
}
