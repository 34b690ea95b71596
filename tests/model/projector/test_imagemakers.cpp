// The render image makers: their engine files on the recording engine, the pictures they describe
// (sizes, bytes per line, pixels of the object's present state), resizes and warp swaps.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memoryimageinfo.h"
#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "recordingengine.h"
#include "model/stage/zdeformergemanager.h"
#include "model/projector/zrenderimagemaker.h"
#include "base/core/zshowengine.h"

namespace {

class Makers : public ::testing::Test
{
protected:
    void SetUp() override { ZShowEngine::setPlayer(&engine); }
    void TearDown() override { ZShowEngine::setPlayer(nullptr); }

    static MEMORY_IMAGE_INFO request(ZRenderImageMaker &maker)
    {
        MEMORY_IMAGE_INFO info{};
        info.width = 7;
        info.height = 7;
        maker.produce(nullptr, &info, nullptr);
        return info;
    }

    recording::Log log;
    recording::Engine engine{&log};
};

} // namespace

TEST_F(Makers, TheBlendWindowPictureIsTheRangeWithATenthEachSide)
{
    auto blend = std::make_shared<CColorAdjust>(1920, 1080, 1920, 1080);
    const struct {
        int w, h, pw, ph;
    } cases[] = {{1920, 1080, 2304, 1296}, {1000, 500, 1200, 600}, {1925, 1080, 2309, 1296}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZMergeAdjustWinRender::pictureSize(c.w, c.h), QSize(c.pw, c.ph));
        blend->ChangeRange(c.w, c.h);
        ZMergeAdjustWinRender maker(blend, c.w, c.h);
        const MEMORY_IMAGE_INFO info = request(maker);
        EXPECT_EQ(info.width, c.pw);
        EXPECT_EQ(info.height, c.ph);
        EXPECT_EQ(info.rowSize, 4 * c.pw);
        EXPECT_EQ(info.colorType, CDT_BGRA);
        EXPECT_TRUE(info.pixels);
    }
}

TEST_F(Makers, TheBlendWindowPictureFollowsTheRegionsAndResizes)
{
    auto blend = std::make_shared<CColorAdjust>(640, 360, 1920, 1080);
    ZMergeAdjustWinRender maker(blend, 1920, 1080);
    MEMORY_IMAGE_INFO info = request(maker);
    ASSERT_EQ(info.rowSize, 9216);
    const auto lit = [](const MEMORY_IMAGE_INFO &picture) {
        long count = 0;
        for (int i = 0; i < picture.rowSize * picture.height; i += 4)
            count += picture.pixels[i + 3] != 0;
        return count;
    };
    EXPECT_EQ(lit(info), 0);
    blend->AddLeftRegion();
    info = request(maker);
    EXPECT_GT(lit(info), 1000) << "the band's outline is drawn";
    maker.resize(1000, 500);
    int ww = 0, wh = 0;
    blend->GetWinPicSize(&ww, &wh);
    EXPECT_EQ(QSize(ww, wh), QSize(1200, 600)) << "the resize sets the editing range";
    info = request(maker);
    EXPECT_EQ(info.width, 1200);
    EXPECT_EQ(info.rowSize, 4800);
    EXPECT_GT(lit(info), 500);
}

TEST_F(Makers, TheOutputPicturesHaveTheirFixedSizes)
{
    auto warp = std::make_shared<CImageLinearWarp>(800, 450, 1.77f);
    ZDeforGridOutputRender grid(warp);
    MEMORY_IMAGE_INFO info = request(grid);
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 1024);
    EXPECT_EQ(info.rowSize, 4096);
    std::vector<unsigned char> expected(size_t(1024) * 1024 * 4);
    warp->GetGridPic(expected.data());
    EXPECT_EQ(std::memcmp(info.pixels, expected.data(), expected.size()), 0);

    auto blend = std::make_shared<CColorAdjust>(320, 180, 1920, 1080);
    blend->AddRightRegion();
    ZMergeAdjustOutputRender adjust(blend, 320, 180);
    info = request(adjust);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.rowSize, 1280);
    std::vector<unsigned char> outline(size_t(320) * 180 * 4);
    blend->GetPic(outline.data());
    EXPECT_EQ(std::memcmp(info.pixels, outline.data(), outline.size()), 0);
}

TEST_F(Makers, TheWarpWindowPictureFollowsResizesAndWarpSwaps)
{
    auto warp = std::make_shared<CImageLinearWarp>(640, 360, 1.77f);
    ZDeforGridWinRender maker(warp, 640, 360);
    MEMORY_IMAGE_INFO info = request(maker);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.rowSize, 2560);
    maker.resize(800, 600);
    int w = 0, h = 0;
    warp->GetWindowSize(&w, &h);
    EXPECT_EQ(QSize(w, h), QSize(800, 600));
    info = request(maker);
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(info.rowSize, 3200);
    std::vector<unsigned char> expected(size_t(800) * 600 * 4);
    warp->GetWinGridPic(expected.data());
    EXPECT_EQ(std::memcmp(info.pixels, expected.data(), expected.size()), 0);

    // A warp of another window size gets the maker's size before it is drawn
    auto other = std::make_shared<CImageProjectionWarp>(1920, 1080, 1.77f);
    maker.setWarp(other);
    other->GetWindowSize(&w, &h);
    EXPECT_EQ(QSize(w, h), QSize(800, 600));
    info = request(maker);
    other->GetWinGridPic(expected.data());
    EXPECT_EQ(std::memcmp(info.pixels, expected.data(), expected.size()), 0);
}

TEST_F(Makers, EngineFilesAreOpenedRegisteredAndReleased)
{
    auto warp = std::make_shared<CImageLinearWarp>(640, 360, 1.77f);
    auto maker = QSharedPointer<ZDeforGridOutputRender>::create(warp);
    IZorvaneFile *file = maker->coreFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(log.calls.join(' ').contains("CreateFileW")) << log.calls.join(' ').toStdString();
    EXPECT_TRUE(log.calls.join(' ').contains("Pause(0)"));
    ZDeforMergeManager *manager = DeforMergeManagerGetter();
    manager->watchOutputRenderCore(file, maker);
    EXPECT_EQ(manager->renderOutputCoreMaker(file), maker);
    EXPECT_FALSE(manager->renderWinCoreMaker(file));
    manager->removeRenderCore(file);
    EXPECT_FALSE(manager->renderOutputCoreMaker(file));
    const int live = log.liveObjects;
    maker->releaseCoreFile();
    EXPECT_FALSE(maker->file());
    EXPECT_TRUE(log.calls.join(' ').contains("Close"));
    EXPECT_TRUE(log.calls.join(' ').contains("RemoveFile"));
    EXPECT_LT(log.liveObjects, live) << "the maker's reference is released";

    // No file from a failing engine: nothing to register
    log.failing.insert("CreateFileW");
    ZDeforGridOutputRender failing(warp);
    EXPECT_FALSE(failing.coreFile());
    EXPECT_FALSE(failing.file());
}
