// The web page item plays through its page player: started by the office server, its frames
// read from the page segment that the player made under the item's GUID.
#include <QUuid>

#include "zdataevent.h"
#include "zmsgengine.h"

#include "bridgefixture.h"
#include "zbrowsermediaitem.h"
#include "zbrowsertransfer.h"
#include "zofficeserver.h"

namespace {
const QString PagePlayer = QStringLiteral("PageHost");

// The objects message 2607 (a page loaded its address) carried.
class LoadWatch : public QObject
{
public:
    LoadWatch() { ZMsgEngine::instance()->subscribe(this, 2607); }
    ~LoadWatch() override { ZMsgEngine::instance()->removeReceiver(this); }
    QList<QObject *> items;

protected:
    void customEvent(QEvent *event) override
    {
        if (auto *data = dynamic_cast<ZDataEvent *>(event); data && int(event->type()) == 2607)
            items << static_cast<QObject *>(data->data);
    }
};
} // namespace

TEST_F(BridgeTest, AWebPageItemShowsTheFramesItsPagePlayerWritesAndEndsItWithItself)
{
    const QString guid = QUuid::createUuid().toString();
    players->install(PagePlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("segment 32 16 ff2080ff"),
                                  QStringLiteral("send result0 32X16X5"), QStringLiteral("send load 一页"),
                                  QStringLiteral("wait-end 20000")});
    BrowserParams params;
    params.key = guid;
    LoadWatch loads;
    auto item = std::make_unique<ZBrowserMediaItem>(guid, params);
    item->initMedia();
    EXPECT_EQ(item->initState(), 2);
    ASSERT_TRUE(waitFor([&] { return item->initState() == 3; })) << item->info().excp.toStdString();
    EXPECT_EQ(item->info().width, 32);
    EXPECT_EQ(item->info().height, 16);
    const QImage frame = item->currentImage(nullptr);
    ASSERT_EQ(frame.size(), QSize(32, 16));
    EXPECT_EQ(frame.pixel(31, 15), 0xff2080ffu);
    EXPECT_TRUE(item->currentImage(nullptr).isNull()) << "nothing new: no frame";
    ASSERT_TRUE(waitFor([&] { return item->name() == QStringLiteral("一页"); })) << "a load names the item";
    EXPECT_EQ(item->path(), QStringLiteral("file:///page.html"));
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
