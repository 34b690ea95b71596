// Control-point markers: the ten compiled-in images, sizing, clipping at the picture's edges,
// copying without blending, and the red square drawn when an image is missing.
#include "meshfold/cdrawmarker.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using Meshfold::CDrawMarker;

namespace {

struct MarkerCase {
    int id;
    bool disc;
    cv::Vec4b centre; // B, G, R, A at pixel (10, 10)
    cv::Vec4b rim;    // at pixel (10, 1): inside a ring of 2 or 3 pixels
};

const cv::Vec4b kBlue(255, 168, 56, 255), kMint(219, 239, 139, 252), kPinkDisc(188, 85, 227, 255),
    kPinkSquare(188, 85, 227, 252), kWhiteDisc(255, 255, 255, 255), kWhiteSquare(255, 255, 255, 252);

class MarkerImages : public ::testing::TestWithParam<MarkerCase>
{
};

TEST_P(MarkerImages, DecodeToTheirTable)
{
    const MarkerCase c = GetParam();
    const cv::Mat image = CDrawMarker::loadMarkerImage(c.id);
    ASSERT_EQ(image.type(), CV_8UC4);
    ASSERT_EQ(image.cols, 20);
    ASSERT_EQ(image.rows, 20);
    EXPECT_EQ(image.at<cv::Vec4b>(10, 10), c.centre);
    EXPECT_EQ(image.at<cv::Vec4b>(1, 10), c.rim);
    if (c.disc) {
        EXPECT_EQ(image.at<cv::Vec4b>(0, 0)[3], 0);   // outside the disc
        EXPECT_EQ(image.at<cv::Vec4b>(19, 19)[3], 0);
        const uchar rimAlpha = image.at<cv::Vec4b>(1, 4)[3];
        EXPECT_GT(rimAlpha, 0);                          // antialiased rim
        EXPECT_LT(rimAlpha, 255);
    } else {
        EXPECT_EQ(image.at<cv::Vec4b>(0, 0)[3], 252);
        EXPECT_EQ(image.at<cv::Vec4b>(19, 19)[3], 252);
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, MarkerImages,
                         ::testing::Values(MarkerCase{800, true, kBlue, kBlue},
                                           MarkerCase{801, false, kMint, kMint},
                                           MarkerCase{802, true, kWhiteDisc, kBlue},
                                           MarkerCase{803, false, kWhiteSquare, kMint},
                                           MarkerCase{804, true, kPinkDisc, kWhiteDisc},
                                           MarkerCase{805, true, kPinkDisc, kWhiteDisc},
                                           MarkerCase{806, true, kPinkDisc, kPinkDisc},
                                           MarkerCase{807, true, kPinkDisc, kPinkDisc},
                                           MarkerCase{808, false, kPinkSquare, kPinkSquare},
                                           MarkerCase{809, false, kPinkSquare, kWhiteSquare}));

TEST(MarkerImages, RingAndBorderWidths)
{
    // 802: a ring of 3 pixels, 804: of 2 pixels; 803: a border of 3, 809: of 2
    EXPECT_EQ(CDrawMarker::loadMarkerImage(802).at<cv::Vec4b>(4, 10), kWhiteDisc);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(802).at<cv::Vec4b>(2, 10), kBlue);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(804).at<cv::Vec4b>(3, 10), kPinkDisc);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(803).at<cv::Vec4b>(3, 3), kWhiteSquare);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(803).at<cv::Vec4b>(2, 3), kMint);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(809).at<cv::Vec4b>(2, 2), kPinkSquare);
    EXPECT_EQ(CDrawMarker::loadMarkerImage(809).at<cv::Vec4b>(1, 2), kWhiteSquare);
    // The pairs share their images
    const cv::Mat a = CDrawMarker::loadMarkerImage(804), b = CDrawMarker::loadMarkerImage(805);
    EXPECT_EQ(cv::norm(a, b, cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(CDrawMarker::loadMarkerImage(806), CDrawMarker::loadMarkerImage(807), cv::NORM_INF), 0);
}

TEST(MarkerImages, UnknownIdsGiveTheEmptyImage)
{
    for (int id : {0, 799, 810, -800}) {
        const cv::Mat image = CDrawMarker::loadMarkerImage(id);
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.type(), CV_8UC4);
    }
}

cv::Mat sizedImage(int id, int w, int h)
{
    cv::Mat sized;
    cv::resize(CDrawMarker::loadMarkerImage(id), sized, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
    return sized;
}

struct ClipCase {
    int x, y;                 // centre
    cv::Rect picturePart;     // where the marker lands in a 40 x 30 picture
    cv::Point imageStart;     // from which pixel of the 10 x 10 image
};

class MarkerClipping : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(MarkerClipping, CopiesThePartInsideThePicture)
{
    const ClipCase c = GetParam();
    CDrawMarker marker(801, 803);
    marker.resize(10, 10);
    cv::Mat picture(30, 40, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    marker.draw(picture, c.x, c.y, false);
    const cv::Mat image = sizedImage(803, 10, 10);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x) {
            const cv::Point p(x, y);
            const cv::Vec4b expected =
                c.picturePart.contains(p)
                    ? image.at<cv::Vec4b>(c.imageStart.y + y - c.picturePart.y, c.imageStart.x + x - c.picturePart.x)
                    : cv::Vec4b(1, 2, 3, 4);
            ASSERT_EQ(picture.at<cv::Vec4b>(p), expected) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Positions, MarkerClipping,
                         ::testing::Values(ClipCase{20, 15, {15, 10, 10, 10}, {0, 0}},
                                           ClipCase{0, 0, {0, 0, 5, 5}, {5, 5}},          // pixels 0-4 from 5-9
                                           ClipCase{-1, 15, {0, 10, 4, 10}, {6, 0}},      // four rightmost columns
                                           ClipCase{39, 29, {34, 24, 6, 6}, {0, 0}},
                                           ClipCase{-5, 15, {0, 0, 0, 0}, {0, 0}},        // wholly outside
                                           ClipCase{44, 15, {39, 10, 1, 10}, {0, 0}},       // left edge 39: one column
                                           ClipCase{45, 15, {0, 0, 0, 0}, {0, 0}},
                                           ClipCase{20, -5, {0, 0, 0, 0}, {0, 0}},
                                           ClipCase{20, 1000000, {0, 0, 0, 0}, {0, 0}}));

TEST(Markers, SelectedImageAndCopyWithoutBlending)
{
    CDrawMarker marker(800, 802);
    marker.resize(10, 10);
    EXPECT_EQ(marker.targetWidth(), 10);
    EXPECT_EQ(marker.sourceWidth(), 20);
    // Over grid lines the disc's transparent corners make the picture transparent there
    cv::Mat picture(20, 20, CV_8UC4, cv::Scalar(99, 255, 51, 255));
    marker.draw(picture, 10, 10, true);
    EXPECT_EQ(picture.at<cv::Vec4b>(5, 5), cv::Vec4b(0, 0, 0, 0));
    EXPECT_EQ(picture.at<cv::Vec4b>(14, 14), cv::Vec4b(0, 0, 0, 0));
    EXPECT_EQ(picture.at<cv::Vec4b>(10, 10), kBlue); // the selected, filled disc
    EXPECT_EQ(picture.at<cv::Vec4b>(4, 4), cv::Vec4b(99, 255, 51, 255));
    marker.draw(picture, 10, 10, false);
    EXPECT_EQ(picture.at<cv::Vec4b>(10, 10), kWhiteDisc); // the normal one's white centre
}

TEST(Markers, ResizeBelowOneKeepsTheSize)
{
    CDrawMarker marker(801, 803);
    marker.resize(12, 8);
    marker.resize(0, 5);
    marker.resize(5, -1);
    EXPECT_EQ(marker.targetWidth(), 12);
    EXPECT_EQ(marker.targetHeight(), 8);
    marker.resize(1, 1);
    EXPECT_EQ(marker.targetWidth(), 1);
}

TEST(Markers, AMissingImageDrawsTheRedSquare)
{
    CDrawMarker marker(998, 999);
    EXPECT_TRUE(marker.failed());
    marker.resize(30, 30); // skipped
    EXPECT_EQ(marker.targetWidth(), 0);
    for (bool selected : {false, true}) {
        cv::Mat picture(40, 40, CV_8UC4, cv::Scalar(0, 0, 0, 0));
        marker.draw(picture, 20, 20, selected);
        const cv::Vec4b red(0, 0, 255, 255);
        EXPECT_EQ(picture.at<cv::Vec4b>(15, 20), red); // top edge of a 10-pixel square
        EXPECT_EQ(picture.at<cv::Vec4b>(25, 20), red);
        EXPECT_EQ(picture.at<cv::Vec4b>(20, 15), red);
        EXPECT_EQ(picture.at<cv::Vec4b>(20, 25), red);
        EXPECT_EQ(picture.at<cv::Vec4b>(20, 20), cv::Vec4b(0, 0, 0, 0));
        EXPECT_EQ(picture.at<cv::Vec4b>(13, 20), cv::Vec4b(0, 0, 0, 0));
    }
}

} // namespace
