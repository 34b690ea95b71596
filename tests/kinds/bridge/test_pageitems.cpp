// The web page item plays through its page player: started by the office server, its frames
// read from the page segment that the player made under the item's GUID.
#include <QUuid>
#include <QDataStream>
#include <cstring>

#include "engine/core/memoryimageinfo.h"

#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"

#include "bridgefixture.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "kinds/bridge/zofficeserver.h"

namespace {
const QString PagePlayer = QStringLiteral("PageHost");

// The objects message 2607 (a page loaded its address) carried.
class LoadWatch : public QObject
{
public:
    LoadWatch() { ZMsgEngine::instance()->subscribe(this, ZMsg::SetBrowserUrl); }
    ~LoadWatch() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<QObject *> items;

protected:
    void customEvent(QEvent *event) override
    {
        if (ZBrowserMediaItem *item = zmsg::read<ZMsg::SetBrowserUrl>(event))
            items << item;
    }
};
} // namespace

TEST_F(BridgeTest, AWebPageItemShowsTheFramesItsPagePlayerWritesAndEndsItWithItself)
{
    const QString guid = QUuid::createUuid().toString();
    players->install(PagePlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("segment 32 16 ff2080ff"),
                                  QStringLiteral("send result0 32X16X5"), QStringLiteral("wait 12 10000"),
                                  QStringLiteral("send load 一页"), QStringLiteral("wait-end 20000")});
    BrowserParams params;
    params.key = guid;
    LoadWatch loads;
    auto item = std::make_unique<ZBrowserMediaItem>(guid, params);
    item->initMedia();
    EXPECT_EQ(item->initState(), 2);
    ASSERT_TRUE(waitFor([&] { return item->initState() == 3; })) << item->info().excp.toStdString();
    EXPECT_EQ(item->info().width, 32);
    EXPECT_EQ(item->info().height, 16);
    // The engine's first request wants a whole frame: PageHost is asked for one (the script then
    // reports a load, whose snapshot size the item takes)
    MEMORY_IMAGE_INFO request{};
    request.refresh = 1;
    item->produce(nullptr, &request, nullptr);
    EXPECT_TRUE(item->wholeImagePending());
    request.refresh = 0;
    ASSERT_NE(request.pixels, nullptr);
    ASSERT_EQ(request.width, 32);
    ASSERT_EQ(request.height, 16);
    EXPECT_EQ(request.rowSize, 32 * 4);
    quint32 last;
    std::memcpy(&last, request.pixels + 15 * request.rowSize + 31 * 4, 4);
    EXPECT_EQ(last, 0xff2080ffu);
    request.pixels = nullptr;
    item->produce(nullptr, &request, nullptr);
    EXPECT_EQ(request.pixels, nullptr) << "nothing new: no frame";
    ASSERT_TRUE(waitFor([&] { return item->name() == QStringLiteral("一页"); })) << "a load names the item";
    EXPECT_EQ(item->path(), QStringLiteral("file:///page.html"));
    EXPECT_EQ(item->info().width, 4) << "the snapshot's size";
    EXPECT_EQ(item->info().height, 2);
    EXPECT_EQ(item->thumbnail().size(), QSize(4, 2));
    // The load is told, with the item, to remote control's tablet
    ASSERT_TRUE(waitFor([&] { return !loads.items.isEmpty(); })) << "no message of the loaded page";
    EXPECT_EQ(loads.items, QList<QObject *>{item.get()});
    item.reset();
    ASSERT_TRUE(players->waitRuns(PagePlayer, 1, true, 10000));
    EXPECT_EQ(players->runs(PagePlayer).first().end, QStringLiteral("quit"));
}

TEST_F(BridgeTest, AWebPageItemFailsWithItsReasonWhenThePlayerFailsOrMakesNoSegment)
{
    players->install(PagePlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 32X16X5"),
                                  QStringLiteral("wait-end 20000")});
    BrowserParams params;
    auto noSegment = std::make_unique<ZBrowserMediaItem>(QUuid::createUuid().toString(), params);
    noSegment->initMedia();
    ASSERT_TRUE(waitFor([&] { return noSegment->initState() == 4; }));
    EXPECT_EQ(noSegment->info().excp, QStringLiteral("attach shared memory failed!"));
    EXPECT_EQ(noSegment->browserParams().key, noSegment->guid()) << "the segment is keyed by the item";

    players->removeProgram(PagePlayer);
    auto missing = std::make_unique<ZBrowserMediaItem>(QUuid::createUuid().toString(), params);
    missing->initMedia();
    ASSERT_TRUE(waitFor([&] { return missing->initState() == 4; }, 3000)) << "at once, not after the start time";
    EXPECT_EQ(missing->info().excp, QStringLiteral("启动转换器失败"));
}

TEST_F(BridgeTest, AWebPageItemTakesThePlayersFinishedSettingsAndIsSilentWhileUnused)
{
    const QString guid = QUuid::createUuid().toString();
    players->install(PagePlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("segment 32 16 ff2080ff"),
                                  QStringLiteral("send result0 32X16X5"), QStringLiteral("wait 9 10000"),
                                  QStringLiteral("send setting file:///set.html"), QStringLiteral("wait-end 20000")});
    BrowserParams params;
    params.key = guid;
    auto item = std::make_unique<ZBrowserMediaItem>(guid, params);
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->browserParams().url == QStringLiteral("file:///set.html"); }))
        << "the settings confirmed in the player reach the item";
    const BrowserParams &taken = item->browserParams();
    EXPECT_EQ(taken.urls, (QStringList{QStringLiteral("file:///set.html"), QStringLiteral("about:blank")}));
    EXPECT_EQ(taken.pageSize, QSize(1280, 720));
    EXPECT_TRUE(taken.fullScreen);
    EXPECT_EQ(taken.windowRect, QRect(10, 20, 300, 200));
    EXPECT_TRUE(taken.hidden) << "played off screen again";
    EXPECT_EQ(taken.key, guid) << "the segment's key stays the item's";
    EXPECT_EQ(item->info().width, 1280);
    EXPECT_EQ(item->info().height, 720);
    item.reset();
    ASSERT_TRUE(players->waitRuns(PagePlayer, 1, true, 10000));
    // Unused from the start: muted once ready, and again after the settings
    int mutes = 0;
    const PlayerRun run = players->runs(PagePlayer).first();
    for (const auto &frame : run.received) {
        if (frame.first != 9)
            continue;
        QDataStream stream(frame.second);
        stream.setVersion(QDataStream::Qt_5_12);
        qint32 type = 0;
        bool muted = false;
        stream >> type >> muted;
        EXPECT_TRUE(muted);
        ++mutes;
    }
    EXPECT_EQ(mutes, 2);
}
