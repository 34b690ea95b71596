// Still captures through the facade: canvas regions, windows and media objects written as JPEG
// files and read back; the saver on its own.

#include "captureengine.h"

#include "engine/core/ccaptureevent.h"
#include "engine/core/ccapturehub.h"
#include "engine/core/ccapturesaver.h"
#include "engine/core/ctextconv.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <stb_image.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <memory>
#include <thread>

namespace {
std::u16string captureStillPath(const std::string &path)
{
    return CTextConv::toUtf16(path.c_str());
}
} // namespace

class CaptureStill : public CaptureEngineTest
{
protected:
    void SetUp() override
    {
        CaptureEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        canvas = newTarget(2, 640, 360);
        red = newTarget(3, 64, 64, 0xFFFF0000u);
        newItem(red, box(0, 0, 64, 64), canvas, box(100, 60, 64, 64));
    }

    // Captures from the host's thread while the render thread runs frames.
    HRESULT capture(std::vector<IZorvaneRenderObject *> list, std::vector<PointRect> rects, uint32_t width,
                    uint32_t height, const std::string &path)
    {
        const std::u16string wide = captureStillPath(path);
        return callWithFrames([&] {
            return com->Capture(list.data(), rects.data(), static_cast<uint32_t>(list.size()), width, height,
                                wide.c_str());
        });
    }

    // A 4K picture can take its saver longer than the caller waits on a loaded machine: the
    // caller then answers E_FAIL, and the file still follows
    CapturePicture captureLarge(std::vector<IZorvaneRenderObject *> list, std::vector<PointRect> rects,
                                uint32_t width, uint32_t height, const std::string &path)
    {
        const HRESULT result = capture(std::move(list), std::move(rects), width, height, path);
        EXPECT_TRUE(result == S_OK || result == E_FAIL);
        CapturePicture picture = CapturePicture::load(path);
        for (int i = 0; i < 600 && picture.pixels.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            picture = CapturePicture::load(path);
        }
        return picture;
    }

    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *red = nullptr;
};

TEST_F(CaptureStill, RefusedCallsAnswerAtOnceAndWriteNothing)
{
    IZorvaneRenderObject *one[1] = {canvas};
    std::vector<IZorvaneRenderObject *> many(33, canvas);
    std::vector<PointRect> rects(33, box(0, 0, 64, 64));
    const std::u16string good = captureStillPath(tempPath("a.jpg"));
    const std::u16string noFolder = captureStillPath(tempPath("missing/a.jpg"));
    struct Case
    {
        const char *name;
        IZorvaneRenderObject **objects;
        PointRect *rects;
        uint32_t count;
        const char16_t *path;
    } cases[] = {
        {"no objects", nullptr, rects.data(), 1, good.c_str()},
        {"count 0", one, rects.data(), 0, good.c_str()},
        {"count 33", many.data(), rects.data(), 33, good.c_str()},
        {"no rects", one, nullptr, 1, good.c_str()},
        {"no path", one, rects.data(), 1, nullptr},
        {"folder missing", one, rects.data(), 1, noFolder.c_str()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(com->Capture(c.objects, c.rects, c.count, 0, 0, c.path), E_FAIL) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(CaptureStill, ACanvasRegionIsWrittenAtItsSizeWithItsPictureInPlace)
{
    ASSERT_EQ(capture({canvas}, {box(0, 0, 640, 360)}, 0, 0, tempPath("canvas.jpg")), S_OK);
    const CapturePicture picture = CapturePicture::load(tempPath("canvas.jpg"));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 360);
    EXPECT_TRUE(picture.near(132, 92, 0xFF0000)) << std::hex << picture.at(132, 92);
    // Where the canvas shows nothing the capture's own background remains
    EXPECT_TRUE(picture.near(20, 20, 0x161616)) << std::hex << picture.at(20, 20);
    EXPECT_TRUE(picture.near(300, 300, 0x161616)) << std::hex << picture.at(300, 300);
}

TEST_F(CaptureStill, ARegionIsScaledToTheAskedSize)
{
    // The region around the picture, doubled: the picture fills the middle half
    ASSERT_EQ(capture({canvas}, {box(84, 44, 96, 96)}, 192, 192, tempPath("scaled.jpg")), S_OK);
    const CapturePicture picture = CapturePicture::load(tempPath("scaled.jpg"));
    ASSERT_EQ(picture.width, 192);
    ASSERT_EQ(picture.height, 192);
    EXPECT_TRUE(picture.near(96, 96, 0xFF0000));
    EXPECT_TRUE(picture.near(40, 96, 0xFF0000));
    EXPECT_TRUE(picture.near(20, 96, 0x161616));
    EXPECT_TRUE(picture.near(96, 175, 0x161616));
}

TEST_F(CaptureStill, TwoCanvasesWithTwoRegionsMeetInOnePicture)
{
    IZorvaneRenderTarget *second = newTarget(2, 640, 360);
    IZorvaneRenderTarget *green = newTarget(3, 64, 64, 0xFF00FF00u);
    // The first canvas paints the left half of its region, the second the right half of its own
    newItem(green, box(0, 0, 64, 64), second, box(64, 0, 64, 64));
    ASSERT_EQ(capture({canvas, second}, {box(100, 60, 128, 64), box(0, 0, 128, 64)}, 0, 0, tempPath("two.jpg")),
              S_OK);
    const CapturePicture picture = CapturePicture::load(tempPath("two.jpg"));
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 64);
    EXPECT_TRUE(picture.near(30, 32, 0xFF0000)) << std::hex << picture.at(30, 32);
    EXPECT_TRUE(picture.near(96, 32, 0x00FF00)) << std::hex << picture.at(96, 32);
}

TEST_F(CaptureStill, AnOversizedRegionIsCutToTheLargestPicture)
{
    const CapturePicture picture = captureLarge({canvas}, {box(0, 0, 5120, 2880)}, 0, 0, tempPath("big.jpg"));
    EXPECT_EQ(picture.width, 3840);
    EXPECT_EQ(picture.height, 2160);
}

TEST_F(CaptureStill, AWindowIsCapturedAtItsFullSizeOrTheAskedOne)
{
    IZorvaneRenderTarget *window = newTarget(4, 640, 360);
    newItem(canvas, box(0, 0, 640, 360), window, box(0, 0, 640, 360));
    runFrames(2);
    ASSERT_EQ(capture({window}, {box(0, 0, 0, 0)}, 0, 0, tempPath("window.jpg")), S_OK);
    const CapturePicture full = CapturePicture::load(tempPath("window.jpg"));
    ASSERT_EQ(full.width, 640);
    ASSERT_EQ(full.height, 360);
    EXPECT_TRUE(full.near(132, 92, 0xFF0000)) << std::hex << full.at(132, 92);
    EXPECT_TRUE(full.near(20, 20, 0x000000)) << std::hex << full.at(20, 20);

    ASSERT_EQ(capture({window}, {box(0, 0, 0, 0)}, 320, 180, tempPath("half.jpg")), S_OK);
    const CapturePicture half = CapturePicture::load(tempPath("half.jpg"));
    ASSERT_EQ(half.width, 320);
    ASSERT_EQ(half.height, 180);
    EXPECT_TRUE(half.near(66, 46, 0xFF0000)) << std::hex << half.at(66, 46);
}

TEST_F(CaptureStill, AMediaObjectIsDrawnIntoItsPictureCutToTheLargestSize)
{
    struct Case
    {
        int32_t videoWidth, videoHeight;
        uint32_t width, height;
        int wantWidth, wantHeight;
    } cases[] = {
        {320, 240, 0, 0, 320, 240},
        {320, 240, 160, 100, 160, 100},
        {5120, 2880, 0, 0, 3840, 2160},
    };
    int index = 0;
    for (const Case &c : cases) {
        auto *media = new CaptureTestMedia(c.videoWidth, c.videoHeight, 0xFF0000FFu);
        media->setRenderer(engine->captureHub()->sharedRenderer());
        const std::string path = tempPath("media" + std::to_string(index++) + ".jpg");
        const CapturePicture picture = captureLarge({media}, {box(0, 0, 0, 0)}, c.width, c.height, path);
        EXPECT_EQ(picture.width, c.wantWidth);
        EXPECT_EQ(picture.height, c.wantHeight);
        if (!picture.pixels.empty())
            EXPECT_TRUE(picture.near(picture.width / 2, picture.height / 2, 0x0000FF));
        EXPECT_EQ(media->draws(), 1);
        // The engine let go of its reference with the request
        EXPECT_EQ(media->Release(), 0u);
    }
}

TEST(CaptureSaver, WritesAJpegInRedFirstOrderAndSignalsOnlyWhenWritten)
{
    const std::string root = std::filesystem::temp_directory_path() / "capture-saver-XXXXXX";
    std::string folder = root;
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // 8 x 8 blue-first pixels: left half blue, right half red
    std::vector<uint8_t> pixels(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t *p = &pixels[(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    auto done = std::make_shared<CCaptureEvent>();
    const std::string path = folder + "/saved.jpg";
    ASSERT_TRUE(CCaptureSaver::save(pixels, 8, 8, CDT_BGR0, captureStillPath(path), done));
    EXPECT_TRUE(done->wait(0));
    const CapturePicture picture = CapturePicture::load(path);
    ASSERT_EQ(picture.width, 8);
    EXPECT_TRUE(picture.near(1, 4, 0x0000FF, 40)) << std::hex << picture.at(1, 4);
    EXPECT_TRUE(picture.near(6, 4, 0xFF0000, 40)) << std::hex << picture.at(6, 4);

    // Pixels already red first stay as they are
    ASSERT_TRUE(CCaptureSaver::save(pixels, 8, 8, CDT_BGRA, captureStillPath(path), done));
    EXPECT_TRUE(CapturePicture::load(path).near(1, 4, 0xFF0000, 40));

    struct Case
    {
        const char *name;
        std::vector<uint8_t> pixels;
        int32_t width, height;
        std::string path;
    } failures[] = {
        {"no pixels", {}, 8, 8, folder + "/x.jpg"},
        {"zero width", pixels, 0, 8, folder + "/x.jpg"},
        {"too few pixels", std::vector<uint8_t>(16), 8, 8, folder + "/x.jpg"},
        {"no path", pixels, 8, 8, ""},
        {"unwritable", pixels, 8, 8, folder + "/missing/x.jpg"},
    };
    done->wait(0);
    for (const Case &c : failures) {
        EXPECT_FALSE(CCaptureSaver::save(c.pixels, c.width, c.height, CDT_BGR0, captureStillPath(c.path), done))
            << c.name;
        EXPECT_FALSE(done->wait(0)) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/x.jpg"));
    std::filesystem::remove_all(folder);
}

TEST(CaptureTransparentPicture, IsMadeOnceInTheUsersDataFolderAndFullyTransparent)
{
    const char *data = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data && *data) << "the test main gives every process its own data folder";
    const std::string path = std::string(data) + "/Zorvane thumbnail/TransPic.png";
    std::filesystem::remove(path);
    CCaptureHub::initTransparentPicture();
    EXPECT_EQ(CTextConv::toUtf8(CCaptureHub::transparentPicturePath()), path);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char *pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    int opaque = 0;
    for (int i = 0; i < width * height; ++i)
        opaque += pixels[i * 4 + 3] != 0 ? 1 : 0;
    stbi_image_free(pixels);
    EXPECT_EQ(opaque, 0);
    // An existing picture is kept as it is
    const auto written = std::filesystem::last_write_time(path);
    CCaptureHub::initTransparentPicture();
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST(CaptureTransparentPicture, AWriteCutShortLeavesNoPictureALaterStartWouldTakeAsMade)
{
    const char *data = std::getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data && *data) << "the test main gives every process its own data folder";
    const std::string folder = std::string(data) + "/Zorvane thumbnail";
    const std::string path = folder + "/TransPic.png";
    std::filesystem::remove(path);
    // A file size limit far below the picture's size: the write fails part way, as on a full disk
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{8192, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CCaptureHub::initTransparentPicture();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a cut-short write passed for the picture";
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".writing"), std::string::npos) << entry.path();
    // The next start makes it whole
    CCaptureHub::initTransparentPicture();
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char *pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
}
