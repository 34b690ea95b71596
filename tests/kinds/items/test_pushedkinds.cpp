// Kinds whose settings change what the engine already shows: an image sequence whose rate
// changes under a playing program, a subtitle laid in strips, pushed once per change and scrolled
// by its render effect, and a screen capture whose new region reaches the programs showing it.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <memory>

#include "engine/core/izorvanefile.h"
#include "kindengine.h"
#include "rectsengine.h"
#include "base/core/zmessages.h"
#include "base/core/zdatapack.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "model/media/ztextimagemaker.h"
#include "zvtestenv.h"

using kindstest::KindEngine;

namespace {

// Pictures f000.png ... of one colour, numbered from the first number.
bool makeFrames(const QString &folder, const char *colour, int first, int count)
{
    QString output;
    if (!zvtest::runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=%1:size=64x48:rate=25").arg(colour), "-frames:v",
                            QString::number(count), "-start_number", QString::number(first),
                            QDir(folder).filePath(QStringLiteral("f%03d.png"))},
                           &output, 60000)) {
        ADD_FAILURE() << output.toStdString();
        return false;
    }
    return true;
}

st_SubtitleMediaStru subtitleRecord(const QString &text)
{
    st_SubtitleMediaStru record;
    record.text = text;
    record.font = QFont(QStringLiteral("DejaVu Sans"), 20);
    record.frontColor = QColor(255, 255, 255, 255);
    record.bkColor = QColor(0, 0, 255, 255);
    return record;
}

RenderEffectParam paramOf(const ZRenderEffectObj &effect, const QString &name)
{
    for (const RenderEffectParam &param : effect.getParams()) {
        if (param.name == name)
            return param;
    }
    return RenderEffectParam(QStringLiteral("NULL"), 1, 0);
}

} // namespace

class SequenceEngine : public KindEngine
{
protected:
    // Frames stepped until the condition holds (bounded).
    bool stepUntil(const std::function<bool()> &done, int timeoutMs = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            advanceClock(40);
            runFrames(1);
            QCoreApplication::processEvents();
        }
        return true;
    }
};

TEST_F(SequenceEngine, OnlyANewRateStopsTheShowingProgramsAndPlaysTheFolderAtIt)
{
    // Twenty-five red pictures, then twenty-five blue ones: blue from 1 s at 25 fps, from 0.5 s at 50
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(makeFrames(folder.path(), "red", 0, 25));
    ASSERT_TRUE(makeFrames(folder.path(), "blue", 25, 25));
    auto *sequence = ZSOFramesMediaItem::create(ZSafeObjectRegistry::createGuid(), folder.path(), 25, nullptr);
    ASSERT_TRUE(sequence->initMedia());
    EXPECT_EQ(sequence->duration(), 2000);
    ASSERT_NE(place(sequence, 0, 0, 64, 48), nullptr);
    const auto colourAt = [this] { return view(canvas).pixel(32, 24); };
    const auto isRed = [](QRgb p) { return qRed(p) > 200 && qBlue(p) < 60; };
    const auto isBlue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60; };
    // Plays from where it stands: the clock's milliseconds until blue shows (-1: not in 3 s)
    const auto untilBlue = [&] {
        whileStepping([&] { file->play(renderClock()); });
        for (int t = 40; t <= 3000; t += 40) {
            advanceClock(40);
            runFrames(1);
            if (isBlue(colourAt()))
                return t;
        }
        return -1;
    };
    const auto playing = [this] {
        int32_t status = -1;
        core->GetPlayStatus(&status);
        return status == 9;
    };
    ASSERT_TRUE(stepUntil([&] { return isRed(colourAt()); })) << "the first picture";
    EXPECT_GT(untilBlue(), 0) << "the program plays the sequence on";
    ASSERT_TRUE(playing());

    // The same folder at 50 frames a second: the program stops, the folder opens again at it
    whileStepping([&] { sequence->changeSettings(folder.path(), 50); });
    EXPECT_EQ(sequence->fps(), 50);
    EXPECT_EQ(sequence->duration(), 1000);
    EXPECT_TRUE(stepUntil([&] { return isRed(colourAt()); })) << "back at the first picture";
    for (int i = 0; i < 15; ++i) {
        advanceClock(40);
        runFrames(1);
    }
    EXPECT_TRUE(isRed(colourAt())) << "stopped: it stays at the start";
    EXPECT_FALSE(playing());
    const int fast = untilBlue();
    EXPECT_GT(fast, 0);

    // A pack at another rate does the same; one at the item's own changes nothing
    ZDataPack pack;
    sequence->writePack(pack);
    whileStepping([&] { sequence->updateFromPack(pack); });
    EXPECT_EQ(sequence->fps(), 50);
    EXPECT_TRUE(playing()) << "an equal pack leaves the program playing";
    pack.setValue(QStringLiteral("_iFps"), 25);
    whileStepping([&] { sequence->updateFromPack(pack); });
    EXPECT_EQ(sequence->fps(), 25);
    EXPECT_EQ(sequence->duration(), 2000);
    EXPECT_TRUE(stepUntil([&] { return isRed(colourAt()); })) << "opened again at the start";
    EXPECT_FALSE(playing());
    const int slow = untilBlue();
    EXPECT_GT(slow, 0);
    EXPECT_LT(fast, slow) << "the blue pictures come sooner at 50 fps than at 25";
}

TEST(SubtitleItem, ALongTextIsOpenedAndPushedInStripsOfAtMost8192Pixels)
{
    st_SubtitleMediaStru record = subtitleRecord(QString(750, QLatin1Char('W')));
    std::unique_ptr<ZSubtitleMediaItem> subtitle(
        ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), record, nullptr));
    const QSize text = subtitle->textSize();
    ASSERT_GT(text.width(), 2 * ZSubtitleMediaItem::StripLength) << "a text longer than two strips";
    ASSERT_LE(text.width(), 3 * ZSubtitleMediaItem::StripLength);
    EXPECT_EQ(subtitle->info().width, text.width()) << "the item is as large as its text";
    EXPECT_EQ(ZTextImageMaker::stripSize(QSize(20000, 60), 8192, 2), QSize(8192, 180));

    // Each engine object gets the strip picture once per change
    auto *first = reinterpret_cast<IZorvaneFile *>(0x1000);
    auto *second = reinterpret_cast<IZorvaneFile *>(0x2000);
    const QImage pushed = subtitle->currentImage(first);
    EXPECT_EQ(pushed.size(), QSize(8192, 3 * text.height()));
    EXPECT_EQ(pushed.pixel(0, 0), subtitle->drawPicture().pixel(0, 0));
    EXPECT_EQ(pushed.pixel(100, text.height() + 5), subtitle->drawPicture().pixel(8192 + 100, 5))
        << "the second strip is the text's second 8192 pixels";
    EXPECT_TRUE(subtitle->currentImage(first).isNull()) << "unchanged: nothing pushed";
    EXPECT_FALSE(subtitle->currentImage(second).isNull()) << "another object has not had it yet";
    record.text = QStringLiteral("short");
    subtitle->applySettings(record);
    EXPECT_EQ(subtitle->currentImage(first).size(), subtitle->textSize()) << "a change is pushed";
    EXPECT_TRUE(subtitle->currentImage(first).isNull());
}

TEST(SubtitleItem, TheScrollEffectTakesTheAreaTheFoldTheAlignmentAndTheBackground)
{
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(1, false), 1);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(4, false), 2);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(2, false), 3);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(0x20, true), 1);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(0x80, true), 2);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(0x40, true), 3);
    EXPECT_EQ(ZSubtitleMediaItem::alignmentNumber(8, false), 0) << "unlisted modes read as defaults";
    EXPECT_EQ(ZSubtitleMediaItem::colourValue(QColor(1, 2, 3, 4)), 0x04010203u);

    st_SubtitleMediaStru record = subtitleRecord(QStringLiteral("Folded"));
    record.displayMode = 1;
    record.areaWidth = 4000;
    record.areaHeight = 100;
    record.fold = true;
    record.foldSize = 1920;
    EXPECT_EQ(ZSubtitleMediaItem::scrollTarget(record, QSize(300, 40)), QSize(1920, 300));
    record.areaWidth = 1900;
    EXPECT_EQ(ZSubtitleMediaItem::scrollTarget(record, QSize(300, 40)), QSize(1900, 100))
        << "an area not wider than the fold stays unfolded";
    record.fold = false;
    record.areaWidth = 4000;
    EXPECT_EQ(ZSubtitleMediaItem::scrollTarget(record, QSize(300, 40)), QSize(4000, 100));
    record.displayMode = 0;
    EXPECT_EQ(ZSubtitleMediaItem::scrollTarget(record, QSize(300, 40)), QSize(300, 40)) << "the text's own size";
}

class SubtitleEngine : public KindEngine
{
};

TEST_F(SubtitleEngine, TheCanvasShowsTheTextInItsAreaAndTheEffectFollowsASettingsChange)
{
    st_SubtitleMediaStru record = subtitleRecord(QStringLiteral("Hi"));
    record.displayMode = 1;
    record.areaWidth = 320;
    record.areaHeight = 90;
    record.align = 4;
    record.valign = 0x80;
    auto *subtitle = ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), record, nullptr);
    EXPECT_EQ(subtitle->info().width, 320) << "display mode 1: the area's size";
    EXPECT_EQ(subtitle->info().height, 90);
    ZRenderRectBase *rect = place(subtitle, 0, 0, 320, 90);
    ASSERT_NE(rect, nullptr);
    // As a program places a subtitle: its own scroll effect, enabled
    rect->addRenderEffectObj(subtitle->makeScrollEffect());
    rect->setRenderEffectEnabled(ZSubtitleMediaItem::ScrollEffectType, true);
    ZRenderEffectObj *effect = rect->renderEffectObj(ZSubtitleMediaItem::ScrollEffectType);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effCore(), nullptr) << "the engine made the effect";
    EXPECT_EQ(paramOf(*effect, QStringLiteral("dstTexTotalWidth")).value.toInt(), 320);
    EXPECT_EQ(paramOf(*effect, QStringLiteral("srcTexTotalWidth")).value.toInt(), subtitle->textSize().width());
    EXPECT_EQ(paramOf(*effect, QStringLiteral("horAlignment")).value.toInt(), 2);

    // The text stands centred; the rest of the area shows the background colour
    const QSize text = subtitle->textSize();
    const auto centredText = [&](const QImage &shown) {
        const QRgb corner = shown.pixel(5, 45);
        bool white = false;
        for (int x = 160 - text.width() / 2; x < 160 + text.width() / 2 && !white; ++x)
            white = qRed(shown.pixel(x, 45)) > 200 && qGreen(shown.pixel(x, 45)) > 200;
        return qBlue(corner) > 200 && qRed(corner) < 60 && white;
    };
    QImage last;
    EXPECT_TRUE(canvasShows(centredText, 15000, &last)) << "blue area with white text in its middle";

    // A folded wide area: the rectangle grows to the folded size, the effect follows the colour
    record.areaWidth = 4000;
    record.areaHeight = 100;
    record.fold = true;
    record.foldSize = 1920;
    record.bkColor = QColor(1, 2, 3, 4);
    subtitle->applySettings(record);
    const PointRect &destination = rect->dstRect();
    EXPECT_GE(std::lround(destination.pt[1].x - destination.pt[0].x), 1920);
    EXPECT_GE(std::lround(destination.pt[2].y - destination.pt[0].y), 300);
    EXPECT_EQ(paramOf(*effect, QStringLiteral("dstTexBackColor")).value.toUInt(), 0x04010203u);
    EXPECT_EQ(paramOf(*effect, QStringLiteral("dstTexTotalWidth")).value.toInt(), 4000);
    EXPECT_EQ(paramOf(*effect, QStringLiteral("dstTexPerHeight")).value.toInt(), 100);
    EXPECT_EQ(subtitle->name(), QStringLiteral("Hi")) << "named after its text";
}

namespace {
// The file-changed messages (1274) heard: each sender with its flags.
class ChangeListener : public QObject
{
public:
    ChangeListener() { ZMsgEngine::instance()->subscribe(this, ZMsg::ProgramFileChanged); }
    ~ChangeListener() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<QPair<QObject *, qint64>> heard;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto flags = zmsg::read<ZMsg::ProgramFileChanged>(event))
            heard.append({zmsg::senderOf<ZMsg::ProgramFileChanged>(event), *flags});
    }
};
} // namespace

TEST_F(KindEngine, ANewCaptureRegionReachesEveryProgramFileShowingIt)
{
    st_ScreenShotMediaStru settings;
    settings.captureRect = QRect(0, 0, 320, 180);
    settings.fullScreen = false;
    auto *capture = ZScreenShotMediaItem::create(ZSafeObjectRegistry::createGuid(), settings, nullptr);
    ZRenderRectBase *rect = place(capture, 0, 0, 320, 180);
    ASSERT_NE(rect, nullptr);
    ChangeListener listener;
    settings.captureRect = QRect(10, 20, 640, 360);
    whileStepping([&] { capture->applyCapture(settings); });
    QCoreApplication::processEvents();
    EXPECT_EQ(capture->info().width, 640);
    EXPECT_EQ(file->fileInfo()->width, 640) << "the program file takes the new size";
    EXPECT_EQ(file->fileInfo()->height, 360);
    EXPECT_EQ(rect->info().size, QSize(640, 360));
    EXPECT_EQ(rect->srcRect().intWidth(), 640) << "the whole new picture is shown";
    EXPECT_EQ(rect->srcRect().intHeight(), 360);
    EXPECT_EQ(listener.heard.count({file, 512}), 1) << "its properties changed, once";
}
