// The play list: the times of its entries, and on the real engine one engine playlist holding
// every member's file with its play rule, its entries following one another on the canvas.

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>
#include <memory>

#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneplaylist.h"
#include "kindengine.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "surfaces/dialogs/panels/zplayprogressitem.h"
#include "base/toolkit/uilib/zprogresswidget.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "zvtestenv.h"

using kindstest::KindEngine;

namespace {

using PlayItem = st_PlayListParam::_PlayItemInfo;

PlayItem entry(const QString &guid, int type, int times, qint64 duration)
{
    PlayItem item;
    item.resourceid = guid;
    item.playTimeType = type;
    item.times = times;
    item.llPlayDuration = duration;
    return item;
}

// A library item of a file, its length known.
std::unique_ptr<ZFileMediaItem> member(const QString &path, qint64 duration)
{
    auto item = std::make_unique<ZFileMediaItem>(MT_Video, ZSafeObjectRegistry::createGuid(), path);
    item->info().duration = duration;
    item->info().width = 160;
    item->info().height = 90;
    // Loaded: a play list waits for members still loading
    item->setInitState(3);
    return item;
}

bool makeClip(const QString &path, const char *colour)
{
    QString output;
    if (!zvtest::runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=%1:size=160x90:rate=25").arg(colour), "-t", "2",
                            "-pix_fmt", "yuv420p", path},
                           &output, 60000)) {
        ADD_FAILURE() << output.toStdString();
        return false;
    }
    return true;
}

// A red and a blue two-second clip in a folder of their own.
struct TwoClips
{
    TwoClips()
        : red(folder.filePath(QStringLiteral("red.mp4")))
        , blue(folder.filePath(QStringLiteral("blue.mp4")))
        , made(folder.isValid() && makeClip(red, "red") && makeClip(blue, "blue"))
    {
    }
    QTemporaryDir folder;
    QString red;
    QString blue;
    bool made;
};

} // namespace

TEST(PlaylistItem, EntriesOfTenTwentyAndThirtySecondsMapTimesToEntries)
{
    std::unique_ptr<ZFileMediaItem> a = member(QStringLiteral("/nowhere/a.mp4"), 10000);
    std::unique_ptr<ZFileMediaItem> b = member(QStringLiteral("/nowhere/b.mp4"), 7000);
    ZPlayListMediaItem list(ZSafeObjectRegistry::createGuid(), QStringLiteral("list"));
    EXPECT_EQ(list.entryAtTime(0), -1) << "empty";
    EXPECT_FALSE(list.hasValidEntry());
    EXPECT_TRUE(list.addEntry(entry(a->guid(), 0, 1, 0))) << "a's whole length once: 10 s";
    EXPECT_TRUE(list.addEntry(entry(b->guid(), 1, 1, 20000))) << "b for 20 s";
    EXPECT_TRUE(list.addEntry(entry(a->guid(), 0, 3, 0))) << "a three times: 30 s";
    EXPECT_FALSE(list.addEntry(entry(ZSafeObjectRegistry::createGuid(), 1, 1, 5000))) << "no such member: dropped";
    EXPECT_TRUE(list.hasValidEntry());
    EXPECT_EQ(list.duration(), 60000);
    EXPECT_EQ(list.info().width, 160) << "the first member's size";
    const struct
    {
        qint64 time;
        int entry;
    } cases[] = {{0, 0}, {10000, 0}, {10001, 1}, {30000, 1}, {45000, 2}, {90000, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(list.entryAtTime(c.time), c.entry) << c.time;
    EXPECT_EQ(list.entryStartTime(2, 500), 30500);
    EXPECT_EQ(list.entryStartTime(9, 0), 60000) << "no more entries than the list has";

    // A 10 s member of a whole-length entry played twice, replaced by a 15 s one: 10 s more
    ZPlayListMediaItem twice(ZSafeObjectRegistry::createGuid(), QStringLiteral("twice"));
    ASSERT_TRUE(twice.addEntry(entry(a->guid(), 0, 2, 0)));
    ASSERT_TRUE(twice.addEntry(entry(b->guid(), 1, 1, 4000)));
    EXPECT_EQ(twice.duration(), 24000);
    std::unique_ptr<ZFileMediaItem> longer = member(QStringLiteral("/nowhere/c.mp4"), 15000);
    twice.replaceMember(a.get(), longer.get());
    EXPECT_EQ(twice.duration(), 34000);
    EXPECT_EQ(twice.playItems().at(0).resourceid, longer->guid());
    twice.replaceMember(b.get(), longer.get());
    EXPECT_EQ(twice.duration(), 34000) << "a fixed-time entry keeps its time";
}

// A member still loading is waited for; the list deleted by an event during that wait ends the
// update without touching the list again
TEST(PlaylistItem, AMemberStillLoadingIsWaitedForAndADeletedListEndsTheWait)
{
    std::unique_ptr<ZFileMediaItem> loading = member(QStringLiteral("/nowhere/late.mp4"), 4000);
    loading->setInitState(2);
    ZPlayListMediaItem list(ZSafeObjectRegistry::createGuid(), QStringLiteral("list"));
    QTimer::singleShot(20, loading.get(), [&loading] { loading->setInitState(3); });
    EXPECT_TRUE(list.addEntry(entry(loading->guid(), 0, 1, 0)));
    EXPECT_EQ(list.duration(), 4000) << "the length the member had once loaded";

    loading->setInitState(2);
    auto *doomed = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), QStringLiteral("doomed"));
    QPointer<ZPlayListMediaItem> watch(doomed);
    QTimer::singleShot(20, doomed, [doomed] { delete doomed; });
    st_PlayListParam record;
    record.name = QStringLiteral("doomed");
    record.file = {entry(loading->guid(), 0, 1, 0), entry(loading->guid(), 0, 2, 0)};
    doomed->updateFromParam(record);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(KindEngine, APlayListHandsEveryMemberToOneEnginePlaylistAndPlaysThemInTurn)
{
    const TwoClips clips;
    ASSERT_TRUE(clips.made);
    const QString &red = clips.red;
    const QString &blue = clips.blue;
    used.push_back(member(red, 2000));
    used.push_back(member(blue, 2000));
    auto *list = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), QStringLiteral("list"));
    ASSERT_TRUE(list->addEntry(entry(used.at(0)->guid(), 0, 1, 0)));
    ASSERT_TRUE(list->addEntry(entry(used.at(1)->guid(), 1, 1, 60000)));
    ASSERT_NE(place(list, 0, 0, 320, 180), nullptr);
    auto *playlist = dynamic_cast<IZorvanePlaylist *>(core);
    ASSERT_NE(playlist, nullptr);
    int32_t count = 0;
    EXPECT_EQ(playlist->GetFileCount(&count), S_OK);
    EXPECT_EQ(count, 2) << "both members in one playlist";

    whileStepping([&] { playlist->Play(renderClock()); });
    const auto isColour = [](const QImage &shown, QRgb colour) {
        const QRgb p = shown.pixel(160, 90);
        return qAbs(qRed(p) - qRed(colour)) < 60 && qAbs(qGreen(p) - qGreen(colour)) < 60
               && qAbs(qBlue(p) - qBlue(colour)) < 60;
    };
    QImage last;
    EXPECT_TRUE(canvasShows([&](const QImage &shown) { return isColour(shown, qRgb(255, 0, 0)); }, 15000, &last))
        << "the first entry, red";
    // Its two seconds over, the blue entry follows
    bool blueShown = false;
    for (int i = 0; i < 200 && !blueShown; ++i) {
        advanceClock(40);
        runFrames(1);
        blueShown = isColour(view(canvas), qRgb(0, 0, 255));
    }
    EXPECT_TRUE(blueShown) << "the second entry, blue";
}

// The play list's row of the "播放进度" tab on the real engine: the whole list and its three
// entries 15 px in; while the engine plays the second entry, the list's widget shows the list's
// time and the second entry's widget that entry's own
TEST_F(KindEngine, APlayListsProgressRowShowsTheListsAndThePlayingEntrysTimes)
{
    const TwoClips clips;
    ASSERT_TRUE(clips.made);
    const QString &red = clips.red;
    const QString &blue = clips.blue;
    // The row lists the members the library knows: the library owns them
    ZMediaManager *library = ZMediaManager::instance();
    ZFileMediaItem *redItem = member(red, 2000).release();
    ZFileMediaItem *blueItem = member(blue, 2000).release();
    ASSERT_TRUE(library->registerCreatedItem(redItem));
    ASSERT_TRUE(library->registerCreatedItem(blueItem));
    // Where the library's preview left the blue member: its entry's start
    blueItem->setLastPreviewPosition(700);
    auto *list = new ZPlayListMediaItem(ZSafeObjectRegistry::createGuid(), QStringLiteral("list"));
    ASSERT_TRUE(list->addEntry(entry(redItem->guid(), 0, 1, 0)));
    ASSERT_TRUE(list->addEntry(entry(blueItem->guid(), 0, 1, 0)));
    ASSERT_TRUE(list->addEntry(entry(redItem->guid(), 0, 1, 0)));
    // The list first, then the library's members
    struct Farewell
    {
        std::function<void()> run;
        ~Farewell() { run(); }
    } farewell{[this] {
        // As the fixture's own end: the engine's queued reports reach the list while it lives
        QCoreApplication::sendPostedEvents();
        ZRenderRectManager *rects = ZRenderRectManager::instance();
        rects->removeRenderRects(rects->allRects());
        QCoreApplication::sendPostedEvents();
        whileStepping([this] {
            delete file;
            file = nullptr;
            item.reset();
            ZMediaManager::instance()->clear();
        });
    }};
    ASSERT_NE(place(list, 0, 0, 320, 180), nullptr);
    auto *playlist = dynamic_cast<IZorvanePlaylist *>(core);
    ASSERT_NE(playlist, nullptr);

    ZPlayProgressItem row(file);
    row.show();
    ASSERT_NE(row.wholeListWidget(), nullptr);
    const QList<ZUILIB::ZProgressWidget *> entries = row.progressWidgets();
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries.at(i)->infoValue().entryIndex, i);
        EXPECT_EQ(entries.at(i)->infoValue().leftOffset, 15);
        EXPECT_EQ(entries.at(i)->infoValue().kind, 2);
        EXPECT_EQ(entries.at(i)->infoValue().extra, i == 1 ? 700u : 0u) << i;
    }

    whileStepping([&] { playlist->Play(renderClock()); });
    const auto isBlue = [](const QImage &shown) {
        const QRgb p = shown.pixel(160, 90);
        return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80;
    };
    bool blueShown = false;
    for (int i = 0; i < 200 && !blueShown; ++i) {
        advanceClock(40);
        runFrames(1);
        blueShown = isBlue(view(canvas));
    }
    ASSERT_TRUE(blueShown) << "the second entry plays";
    // Half a second into the blue entry
    for (int i = 0; i < 12; ++i) {
        advanceClock(40);
        runFrames(1);
    }
    // (the engine playlist answers on the render thread)
    whileStepping([&] { row.onTimeOut(); });
    const qint64 whole = row.wholeListWidget()->infoValue().position;
    const qint64 second = entries.at(1)->infoValue().position;
    EXPECT_GE(whole, 2000) << "the list is past its first entry";
    EXPECT_LT(whole, 4000);
    EXPECT_GT(second, 0) << "the playing entry's own time";
    EXPECT_LT(second, 2000);
    EXPECT_NEAR(double(whole - 2000), double(second), 200.0) << "the list's time is the first entry and the second's";
    whileStepping([&] { row.clear(); });
}
