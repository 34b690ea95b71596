// Media file objects opening the renderer's picture sources through the engine: numbered
// picture sequences, shared-memory pictures, Spout receivers and screen capture.

#include "../core/enginehost.h"
#include "soundtestkit.h"

#include "engine/core/izorvanefile.h"
#include "engine/playback/playbacktypes.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class MediaFileSources : public EngineHostTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        EngineHostTest::SetUp();
        ASSERT_NE(facade(), nullptr);
        ASSERT_EQ(com->SetAdapter(0), S_OK);
        ASSERT_EQ(com->CreateFileW(&file), S_OK);
    }

    void TearDown() override
    {
        if (file) {
            file->Close();
            com->RemoveFile(file);
            file->Release();
            file = nullptr;
        }
        EngineHostTest::TearDown();
    }

    int32_t playStatus()
    {
        int32_t status = -1;
        file->GetPlayStatus(&status);
        return status;
    }

    // Outcomes (opened or failed) reported for the file object so far.
    std::vector<int32_t> outcomes()
    {
        std::vector<int32_t> out;
        for (const EnginePlayStatus &status : callback.statuses())
            if (status.category == PSC_FILE && status.object == reinterpret_cast<intptr_t>(file) &&
                (status.kind == PS_OPENED || status.kind == PS_OPEN_FAILED))
                out.push_back(status.kind);
        return out;
    }

    // Opens the chosen source and waits for the outcome it reports: opened or failed.
    int32_t openAndWait()
    {
        const size_t before = outcomes().size();
        EXPECT_EQ(file->Open(1), S_OK);
        if (!soundtestkit::eventually([&] { return outcomes().size() > before; }, 10000))
            return -1;
        return outcomes()[before];
    }

    // count pictures of w x h named frame_0001.png ... in a folder of the temporary folder.
    std::u16string pictureFolder(const char *name, int count, int w, int h)
    {
        QDir root(dir.path());
        root.mkdir(QString::fromUtf8(name));
        const QString folder = root.filePath(QString::fromUtf8(name));
        for (int i = 1; i <= count; ++i) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 40) % 360, 200, 200));
            EXPECT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("frame_%1.png").arg(i, 4, 10, QLatin1Char('0')))));
        }
        return folder.toStdU16String();
    }

    QTemporaryDir dir;
    IZorvaneFile *file = nullptr;
};

TEST_F(MediaFileSources, APictureSequenceOpensWithItsPictureSizeAndPlays)
{
    const std::u16string folder = pictureFolder("seq", 7, 80, 60);
    ASSERT_EQ(file->OpenSequenceFrames(folder.c_str(), 10), S_OK);
    ASSERT_EQ(openAndWait(), PS_OPENED);
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(file->Play(0), S_OK);
    EXPECT_TRUE(soundtestkit::eventually([this] { return playStatus() == PS_PLAYING; }, 10000)) << playStatus();
}

TEST_F(MediaFileSources, SourcesThatCannotOpenReportOpenFailed)
{
    struct Case
    {
        const char *what;
        std::function<HRESULT(IZorvaneFile *)> open;
    };
    QDir(dir.path()).mkdir(QStringLiteral("empty"));
    const std::u16string empty = QDir(dir.path()).filePath(QStringLiteral("empty")).toStdU16String();
    const std::u16string unique = QString::number(QDateTime::currentMSecsSinceEpoch()).toStdU16String();
    const std::u16string semaphore = u"zv-missing-sem-" + unique;
    const std::u16string mapping = u"zv-missing-map-" + unique;
    const Case cases[] = {
        {"folder without pictures", [&](IZorvaneFile *f) { return f->OpenSequenceFrames(empty.c_str(), 25); }},
        {"shared memory that nobody created",
         [&](IZorvaneFile *f) { return f->OpenMapImage(u"map", semaphore.c_str(), mapping.c_str(), 0); }},
        {"capture of a monitor that does not exist",
         [&](IZorvaneFile *f) { return f->OpenScreenCapture2(u"screen", 57, 0, RECT{0, 0, 0, 0}, 25); }},
        {"capture at no frame rate",
         [&](IZorvaneFile *f) { return f->OpenScreenCapture(u"screen", 0, RECT{0, 0, 64, 48}, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.open(file), S_OK);
        EXPECT_EQ(openAndWait(), PS_OPEN_FAILED);
        file->Close();
        com->RemoveFile(file);
        file->Release();
        file = nullptr;
        ASSERT_EQ(com->CreateFileW(&file), S_OK);
    }
    // The failures are the sources' own, not a missing opener
    for (const std::u16string &line : callback.logLines())
        EXPECT_EQ(line.find(u"no source is registered"), std::u16string::npos) << narrow(line);
}

TEST_F(MediaFileSources, ASpoutReceiverOpensBeforeItsSenderExists)
{
    const std::u16string name = u"zv-wiring-" + QString::number(QDateTime::currentMSecsSinceEpoch()).toStdU16String();
    ASSERT_EQ(file->OpenSpoutImage(name.c_str(), 64, 48, 1, 0), S_OK);
    EXPECT_EQ(openAndWait(), PS_OPENED);
}

TEST_F(MediaFileSources, AScreenCaptureOfTheFirstMonitorOpens)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    // A monitor index below 0 is taken as the first monitor
    ASSERT_EQ(file->OpenScreenCapture2(u"screen", -3, 0, RECT{0, 0, 64, 48}, 25), S_OK);
    EXPECT_EQ(openAndWait(), PS_OPENED);
}

TEST_F(MediaFileSources, AScreenCaptureWithoutMonitorForgetsTheMonitorOfAnEarlierOpen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    ASSERT_EQ(file->OpenScreenCapture2(u"screen", 57, 0, RECT{0, 0, 0, 0}, 25), S_OK);
    ASSERT_EQ(openAndWait(), PS_OPEN_FAILED);
    // The same object now captures an area of the screen itself
    ASSERT_EQ(file->OpenScreenCapture(u"screen", 0, RECT{0, 0, 64, 48}, 25), S_OK);
    EXPECT_EQ(openAndWait(), PS_OPENED);
    int32_t width = 0, height = 0, aspect = 0;
    EXPECT_EQ(file->GetVideoInfo(&width, &height, &aspect), S_OK);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
}
