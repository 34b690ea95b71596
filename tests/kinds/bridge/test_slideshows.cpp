// Presentations through the real document player: decks made here by LibreOffice, exported by
// DocHost into numbered slide pictures or played live on its show surface and read from the
// capture segment as the PowerPoint item reads it; page and play commands moving the show.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QUuid>

#include "bridgefixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "kinds/bridge/zcapturesegment.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "apps/dochost/zpptcaptureconverter.h"
#include "zvslidedecks.h"
#include "zvtestenv.h"

namespace slideshows {
const QStringList ThreeColours{QStringLiteral("#ff0000"), QStringLiteral("#00ff00"), QStringLiteral("#0000ff")};

struct Decks
{
    QString three;
    QString twelve;
    QString error;
};

// A deck of three slides (red, green, blue) and one of twelve, made once per run.
const Decks &decks()
{
    static Decks made = [] {
        Decks d;
        const QString folder = zvtest::privateRoot() + QStringLiteral("/decks");
        d.error = zvtest::makeSlideDeck(folder, QStringLiteral("three"), ThreeColours);
        if (d.error.isEmpty())
            d.error = zvtest::makeSlideDeck(folder, QStringLiteral("twelve"), zvtest::distinctColours(12));
        d.three = folder + QStringLiteral("/three.pptx");
        d.twelve = folder + QStringLiteral("/twelve.pptx");
        return d;
    }();
    return made;
}

QRgb centreOf(const QImage &picture)
{
    return picture.isNull() ? 0 : picture.pixel(picture.width() / 2, picture.height() / 2);
}

bool closeTo(QRgb a, QRgb b, int tolerance = 40)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString officeLog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Zorvane Vox/Log/Office");
    QString all;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("log_*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::ReadOnly);
        all += QString::fromLocal8Bit(file.readAll());
    }
    return all;
}

// One capture frame as the item's engine request takes it: the pixels' middle colour, or 0
// while nothing new came.
struct Frame
{
    QSize size;
    QRgb colour = 0;
};

Frame takeFrame(ZPowerPointMediaItem &item)
{
    int width = 0;
    int height = 0;
    const uchar *bits = item.frameBits(nullptr, true, width, height);
    if (!bits)
        return {};
    const QImage picture(bits, width, height, width * 4, QImage::Format_RGB32);
    return {QSize(width, height), centreOf(picture)};
}

class SlideShowTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        setDocHostTimeouts();
        ASSERT_TRUE(QFile::copy(zvtest::binaryPath(QStringLiteral("DocHost")), players->path() + QStringLiteral("/DocHost")));
        ASSERT_TRUE(decks().error.isEmpty()) << qPrintable(decks().error);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTAnimationTechnology"), 0);
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
        BridgeTest::TearDown();
    }
    // A fresh copy of the deck, so that its office cache is its own.
    QString copyOf(const QString &deck)
    {
        const QString target = players->path() + QStringLiteral("/%1_%2").arg(++m_copies).arg(QFileInfo(deck).fileName());
        EXPECT_TRUE(QFile::copy(deck, target));
        return target;
    }
    std::unique_ptr<ZPowerPointMediaItem> deckItem(const QString &path, bool imageMode, const QSize &size)
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), imageMode);
        auto record = std::make_shared<st_OfficeMediaStru>();
        record->type = 0x40;
        record->path = path;
        record->name = QFileInfo(path).fileName();
        auto item = std::make_unique<ZPowerPointMediaItem>(record, size);
        item->load();
        return item;
    }
    int m_copies = 0;
};
} // namespace slideshows

using slideshows::SlideShowTest;
using slideshows::takeFrame;
using slideshows::decks;
using slideshows::Frame;
using slideshows::centreOf;
using slideshows::closeTo;
using slideshows::officeLog;

TEST_F(SlideShowTest, AnExportNumbersTheSlidesInSlideOrderAndTheItemTurnsThem)
{
    const QString deck = copyOf(decks().twelve);
    const QString cache = ZMD5CacheManager::instance()->officeCachePath(deck);
    // Files of an earlier run go; a folder inside stays.
    QDir().mkpath(cache + QStringLiteral("/kept"));
    QFile stale(cache + QStringLiteral("/old.JPG"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    auto item = deckItem(deck, true, QSize(1920, 1080));
    ASSERT_TRUE(waitFor([&] { return item->initState() != 2; }, 90000)) << "still exporting";
    ASSERT_EQ(item->initState(), 3) << qPrintable(item->info().excp);
    EXPECT_EQ(item->playMode(), 2);
    EXPECT_EQ(item->pageFolder(), cache);
    const QDir folder(cache);
    EXPECT_FALSE(folder.exists(QStringLiteral("old.JPG")));
    EXPECT_TRUE(folder.exists(QStringLiteral("kept")));
    EXPECT_EQ(folder.entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), 12);
    EXPECT_EQ(item->pageCount(), 12);
    QFile done(folder.filePath(QStringLiteral("done.txt")));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), QByteArray("0X0")) << "no line end";
    const QStringList colours = zvtest::distinctColours(12);
    for (int slide = 1; slide <= 12; ++slide) {
        const QImage picture(folder.filePath(QStringLiteral("%1.JPG").arg(slide)));
        ASSERT_EQ(picture.size(), QSize(960, 720)) << "720 x 540 points at 96 pixels per inch";
        EXPECT_TRUE(closeTo(centreOf(picture), QColor(colours.at(slide - 1)).rgb(), 24)) << "slide " << slide;
    }
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(960, 720));
    EXPECT_FALSE(item->thumbnail().isNull()) << "the thumbnail is slide 1";
    EXPECT_TRUE(officeLog().contains(QStringLiteral("文档转换完成!")));

    // Frames: the page, nothing new until it changes; the pages stop at both ends.
    EXPECT_TRUE(closeTo(takeFrame(*item).colour, QColor(colours.at(0)).rgb(), 24));
    EXPECT_EQ(takeFrame(*item).colour, 0u);
    item->previousPage();
    EXPECT_EQ(item->currentPageIndex(), 0);
    item->setPage(9);
    EXPECT_TRUE(closeTo(takeFrame(*item).colour, QColor(colours.at(9)).rgb(), 24)) << "page 10 is slide 10";
    item->setPage(11);
    item->nextPage();
    EXPECT_EQ(item->currentPageIndex(), 11);
    item->playPause();
    EXPECT_TRUE(item->isPlaying()) << "no show to pause in image mode";

    // The same deck again: the finished export, no document player.
    const int runs = players->runs(QStringLiteral("DocHost")).size();
    auto again = deckItem(deck, true, QSize(1920, 1080));
    ASSERT_TRUE(waitFor([&] { return again->initState() == 3; }, 5000));
    EXPECT_TRUE(again->dispatcher().isNull());
    EXPECT_EQ(again->pageCount(), 12);
    EXPECT_EQ(players->runs(QStringLiteral("DocHost")).size(), runs);
}

TEST_F(SlideShowTest, ALiveShowIsCapturedAndFollowsPageAndPlayCommands)
{
    const QString deck = copyOf(decks().three);
    auto item = deckItem(deck, false, QSize(1920, 1080));
    ASSERT_TRUE(waitFor([&] { return item->initState() == 3 && item->playMode() == 1; }, 120000))
        << item->initState() << " " << qPrintable(item->info().excp);
    EXPECT_FALSE(item->captureFailed());
    EXPECT_EQ(item->slideCount(), 3);
    EXPECT_EQ(item->pageCount(), 3);
    EXPECT_EQ(item->captureSize(), QSize(1440, 1080)) << "the 4:3 slide fitted into 1920 x 1080";
    // "<slides>X<width>X<height>X10X<show id>": the show's id (from 1000) stands where the hook's 16 would.
    EXPECT_GE(item->captureMethod(), 1000) << "through the capture segment";
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(1440, 1080));
    ASSERT_FALSE(item->dispatcher().isNull());
    const QString log = officeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("使用截图模式打开ppt:%1").arg(deck)));
    EXPECT_TRUE(log.contains(QStringLiteral("create meomery size : 66355218")));
    // The deck is converted once: the show opens the PDF its slide export made
    int converted = 0;
    int reused = 0;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("\"%1\"").arg(deck)))
            continue;
        converted += line.contains(QStringLiteral("LibreOffice: \""));
        reused += line.contains(QStringLiteral("LibreOffice: cached"));
    }
    EXPECT_EQ(converted, 1) << qPrintable(log);
    EXPECT_EQ(reused, 1);

    // The two frames written at the start, then each new one once the show runs.
    auto frameOf = [&](QRgb colour) {
        return waitFor([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const Frame frame = takeFrame(*item);
            return frame.size == item->captureSize() && closeTo(frame.colour, colour);
        }, 20000);
    };
    ASSERT_TRUE(frameOf(qRgb(255, 0, 0))) << "slide 1 is red";
    // Shown by a program: the item starts the show.
    item->dispatcher()->setPlay(true);

    item->nextPage();
    ASSERT_TRUE(frameOf(qRgb(0, 255, 0))) << "Next shows slide 2";
    ASSERT_TRUE(waitFor([&] { return item->currentPageIndex() == 1; }, 5000)) << "the show reports page 2";
    item->nextPage();
    ASSERT_TRUE(frameOf(qRgb(0, 0, 255)));
    item->nextPage();
    item->previousPage();
    ASSERT_TRUE(frameOf(qRgb(0, 255, 0))) << "no Next past the last slide";
    item->setPage(0);
    ASSERT_TRUE(frameOf(qRgb(255, 0, 0))) << "SetPage 1 shows slide 1";
    ASSERT_TRUE(waitFor([&] { return item->currentPageIndex() == 0; }, 5000));
    item->previousPage();
    item->nextPage();
    ASSERT_TRUE(frameOf(qRgb(0, 255, 0))) << "no Previous before slide 1";
    item->setPage(2);
    ASSERT_TRUE(frameOf(qRgb(0, 0, 255)));

    ASSERT_TRUE(item->isPlaying());
    item->playPause();
    ASSERT_TRUE(waitFor([&] { return !item->isPlaying(); }, 5000)) << "the show reports it paused";
    item->playPause();
    ASSERT_TRUE(waitFor([&] { return item->isPlaying(); }, 5000));

    // A new size in capture mode resizes the show, fitted to its aspect.
    item->applyPptSettings(1, QSize(1280, 720));
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(960, 720));
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return takeFrame(*item).size == QSize(960, 720);
    }, 20000)) << "the frames come at the new size";

    item.reset();
    ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), 0, true, 1000));
    const QString after = officeLog();
    EXPECT_TRUE(after.contains(QStringLiteral("setPage:3")));
    EXPECT_TRUE(after.contains(QStringLiteral("SetState(PpSlideShowState): 2")));
    EXPECT_TRUE(after.contains(QStringLiteral("SetState(PpSlideShowState): 1")));
    EXPECT_TRUE(after.contains(QStringLiteral("change size : 960, 720")));
}

TEST_F(SlideShowTest, TheDocumentPlayerReportsWhatItCannotShow)
{
    const QString missing = players->path() + QStringLiteral("/gone.pptx");
    const QString cache = players->path() + QStringLiteral("/x/office_cache");
    const struct
    {
        int mode;
        QString argument;
        QString reason;
    } cases[] = {
        {2, cache, QStringLiteral("打开演示文稿失败")},
        {3, QStringLiteral("{k}|{e}|1,1920,1080,1"), QStringLiteral("找不到文件")},
    };
    for (const auto &step : cases) {
        auto dispatcher = ZOfficeServer::instance()->createOfficeDispacher(step.mode, missing, step.argument);
        int result = -1;
        QString reason;
        dispatcher->connectOutcome(dispatcher.data(), [&](int r, const QString &text) {
            result = r;
            reason = text;
        });
        ASSERT_TRUE(waitFor([&] { return result >= 0; }, 60000)) << step.mode;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(reason, step.reason) << step.mode;
        dispatcher->quit();
    }
    EXPECT_FALSE(QDir(cache).exists(QStringLiteral("done.txt")));
}

TEST(SlideShowParts, TheShowFitsTheSlideAndStaysWithinTheSegment)
{
    const struct
    {
        QSize requested;
        QSizeF slide;
        QSize fitted;
    } cases[] = {
        {QSize(1920, 1080), QSizeF(720, 540), QSize(1440, 1080)},
        {QSize(1000, 1000), QSizeF(960, 540), QSize(1000, 563)},
        {QSize(1920, 1080), QSizeF(960, 540), QSize(1920, 1080)},
        {QSize(1024, 768), QSizeF(0, 0), QSize(1024, 768)},
    };
    for (const auto &step : cases)
        EXPECT_EQ(ZPptCaptureConverter::fitToSlide(step.requested, step.slide), step.fitted) << step.requested.width();
    EXPECT_EQ(ZPptCaptureConverter::boundedToSegment(QSize(7680, 4320)), QSize(3840, 2160));
    EXPECT_EQ(ZPptCaptureConverter::boundedToSegment(QSize(5000, 1000)), QSize(3840, 768));
    EXPECT_EQ(ZPptCaptureConverter::boundedToSegment(QSize(1440, 1080)), QSize(1440, 1080));
}

namespace slideshows {
// A finished export of two pictures in the deck's office cache.
void writeExport(const QString &deck)
{
    const QDir cache(ZMD5CacheManager::instance()->officeCachePath(deck));
    QDir().mkpath(cache.path());
    for (int slide = 1; slide <= 2; ++slide) {
        QImage picture(96, 72, QImage::Format_RGB32);
        picture.fill(slide == 1 ? Qt::red : Qt::green);
        picture.save(cache.filePath(QStringLiteral("%1.JPG").arg(slide)));
    }
    QFile done(cache.filePath(QStringLiteral("done.txt")));
    done.open(QIODevice::WriteOnly);
    done.write("0X0");
}
} // namespace slideshows

TEST_F(BridgeTest, ACaptureThatReportsNoShowOrGivesNoSegmentFallsBackToTheSlidePictures)
{
    const struct
    {
        const char *report;
        const char *why;
    } cases[] = {
        {"3X1440", "fewer than five numbers"},
        {"0X1440X1080X10X1000", "no slides"},
        {"3X0X1080X10X1000", "no size"},
        {"3XwideX1080X10X1000", "not a number"},
        {"3X1440X1080X10X1000", "a segment that is not there"},
    };
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
    int deckNumber = 0;
    for (const auto &step : cases) {
        players->install(QStringLiteral("DocHost"),
                         {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                          QStringLiteral("send result0 ") + QLatin1String(step.report), QStringLiteral("wait-end 8000")});
        QFile file(players->path() + QStringLiteral("/deck%1.pptx").arg(++deckNumber));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("deck");
        file.close();
        slideshows::writeExport(file.fileName());
        const int runsBefore = players->runs(QStringLiteral("DocHost")).size();
        auto record = std::make_shared<st_OfficeMediaStru>();
        record->type = 0x40;
        record->path = file.fileName();
        auto item = std::make_unique<ZPowerPointMediaItem>(record, QSize(1920, 1080));
        item->load();
        ASSERT_TRUE(waitFor([&] { return item->captureFailed() && item->initState() == 3; }, 20000)) << step.why;
        EXPECT_EQ(item->playMode(), 2) << step.why;
        EXPECT_EQ(item->pageCount(), 2) << step.why;
        EXPECT_EQ(item->info().excp, st_OfficeMediaStru().excp) << "a failed capture shows no text";
        ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), runsBefore + 1, true, 15000)) << step.why;
        EXPECT_EQ(players->runs(QStringLiteral("DocHost")).size(), runsBefore + 1) << "one capture, no export: " << step.why;
        const QList<PlayerRun> runs = players->runs(QStringLiteral("DocHost"));
        bool sawCapture = false;
        for (const PlayerRun &run : runs)
            sawCapture = sawCapture || readOpen(run.block(1)).mode == 3;
        EXPECT_TRUE(sawCapture) << step.why;
    }
    // A reload tries the show again.
    auto record = std::make_shared<st_OfficeMediaStru>();
    record->type = 0x40;
    record->path = players->path() + QStringLiteral("/deck1.pptx");
    auto item = std::make_unique<ZPowerPointMediaItem>(record, QSize(1920, 1080));
    item->load();
    ASSERT_TRUE(waitFor([&] { return item->captureFailed() && item->initState() == 3; }, 20000));
    const int runsBefore = players->runs(QStringLiteral("DocHost")).size();
    item->reload();
    ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), runsBefore + 1, false, 15000)) << "the show is asked for again";
}

TEST_F(SlideShowTest, AShowStartedOnSlideThreeShowsItAndReportsItAtItsFirstPoll)
{
    const QString key = QUuid::createUuid().toString();
    auto show = ZOfficeServer::instance()->createOfficeDispacher(
        3, copyOf(decks().three), key + QStringLiteral("|{event}|3,1000,1000,1"));
    int result = -1;
    QString report;
    QList<int> pages;
    show->connectOutcome(show.data(), [&](int code, const QString &text) {
        result = code;
        report = text;
    });
    QObject::connect(show.data(), &ZOfficeDispacher::pageChanged, show.data(), [&](int page) { pages << page; });
    ASSERT_TRUE(waitFor([&] { return result >= 0; }, 90000));
    ASSERT_EQ(result, 0) << qPrintable(report);
    const QStringList fields = report.split(QLatin1Char('X'));
    ASSERT_EQ(fields.size(), 5) << qPrintable(report);
    EXPECT_EQ(fields.mid(0, 4), (QStringList{"3", "1000", "750", "10"})) << "1000 x 1000 fitted to 4:3";
    EXPECT_GE(fields.at(4).toLongLong(), 1000) << "show ids are apart from the markers 10 and 16";

    // The first frames are there before any Start, and they show slide 3.
    ZCaptureSegment reader(key);
    ASSERT_TRUE(reader.attach());
    ASSERT_TRUE(reader.read());
    EXPECT_EQ(reader.frameSize(), QSize(1000, 750));
    EXPECT_TRUE(closeTo(centreOf(reader.frameImage()), qRgb(0, 0, 255)));
    EXPECT_TRUE(pages.isEmpty()) << "no poll before Start";
    show->setPlay(true);
    ASSERT_TRUE(waitFor([&] { return !pages.isEmpty(); }, 10000));
    EXPECT_EQ(pages, QList<int>{3}) << "the last position starts at 1, so slide 3 is reported at once";
    show->quit();
}
