// The real PageHost started by a real web page item through the office server: local pages are
// rendered off screen into the page segment, loads name the item, and the item's commands reach
// the page.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QUuid>

#include "engine/core/memoryimageinfo.h"
#include "pagehostfixture.h"
#include "apps/pagehost/zbrowsercontrol.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"

namespace {
// One engine frame request as the memory-image source makes it.
struct Request
{
    MEMORY_IMAGE_INFO info{};
    bool produce(ZBrowserMediaItem &item, bool refresh = false)
    {
        info.pixels = nullptr;
        info.refresh = refresh ? 1 : 0;
        item.produce(nullptr, &info, nullptr);
        return info.pixels != nullptr;
    }
    QRgb centre() const { return pixelAt(info.pixels, info.rowSize, info.width / 2, info.height / 2); }
};

// Asks for frames until one shows the colour at its centre.
bool waitForColour(ZBrowserMediaItem &item, QRgb colour, Request &request, int timeoutMs = 30000)
{
    return zvtest::waitUntil([&] { return request.produce(item) && request.centre() == colour; }, timeoutMs);
}

bool logHas(const QString &line)
{
    for (const QString &entry : PageHostTest::logLinesOf())
        if (entry.contains(line))
            return true;
    return false;
}
} // namespace

TEST_F(PageHostTest, AWebPageItemPlaysALocalPageAndFollowsItsLoadsAndCommands)
{
    const QString red = pages.page(QStringLiteral("red.html"), QStringLiteral("#ff0000"), QStringLiteral("红页"));
    const QString blue = pages.page(QStringLiteral("blue.html"), QStringLiteral("#0000ff"), QStringLiteral("Blue page"));
    const QString guid = QUuid::createUuid().toString();
    BrowserParams params;
    params.key = guid;
    params.urls = QStringList{red};
    params.url = red;
    params.pageSize = QSize(320, 180);
    ZBrowserMediaItem item(guid, params);
    EXPECT_EQ(item.name(), QStringLiteral("网页"));
    item.initMedia();
    ASSERT_TRUE(waitFor([&] { return item.initState() != 2; }, 60000));
    ASSERT_EQ(item.initState(), 3) << item.info().excp.toStdString();
    EXPECT_EQ(item.mimeText(), QStringLiteral("zmedia/browser"));
    EXPECT_EQ(item.info().width, 320);
    EXPECT_EQ(item.info().height, 180);

    Request request;
    ASSERT_TRUE(waitForColour(item, 0xffff0000u, request)) << "the page's pixels reach the engine's request";
    EXPECT_EQ(request.info.width, 320);
    EXPECT_EQ(request.info.height, 180);
    EXPECT_EQ(request.info.rowSize, 320 * 4);
    EXPECT_EQ(request.info.changedRight, 0) << "copied frames are whole";

    ASSERT_TRUE(waitFor([&] { return item.name() == QStringLiteral("红页"); })) << "a load names the item";
    EXPECT_EQ(item.path(), red);
    EXPECT_EQ(item.thumbnail().size(), QSize(320, 180)) << "the thumbnail is the page's snapshot";

    // A whole frame asked once while it is pending.
    request.produce(item, true);
    EXPECT_TRUE(item.wholeImagePending());
    request.produce(item, true);
    ASSERT_TRUE(waitFor([] { return logHas(QStringLiteral("Receive WholeImage")); }));

    item.setPath(blue);
    EXPECT_EQ(item.path(), red) << "the address is taken when PageHost reports the load";
    ASSERT_TRUE(waitForColour(item, 0xff0000ffu, request));
    ASSERT_TRUE(waitFor([&] { return item.name() == QStringLiteral("Blue page"); }));
    EXPECT_EQ(item.path(), blue);
    EXPECT_EQ(item.thumbnail().toImage().pixel(160, 90), 0xff0000ffu) << "the thumbnail shows the page loaded";

    // Nobody holds the item: the page is muted, with the flag in the log.
    item.onHoldersChanged(false);
    ASSERT_TRUE(waitFor([] { return logHas(QStringLiteral("Receive SetMute Message :  true")); }));
    EXPECT_TRUE(logHas(QStringLiteral("Begin...")));
    EXPECT_TRUE(logHas(QStringLiteral("connect done")));
    EXPECT_TRUE(logHas(QStringLiteral("Connect Done")));
    EXPECT_TRUE(logHas(QStringLiteral("bong")));
    EXPECT_TRUE(logHas(QStringLiteral("Receive ChangeUrl Message :  \"") + blue + QStringLiteral("\"")));

    item.enterSetting();
    ASSERT_TRUE(waitFor([] { return logHas(QStringLiteral("Receive EnterSetting Message")); }));
    ASSERT_TRUE(waitFor([] { return logHas(QStringLiteral("show")); }));
}

// PageHost started without its two arguments (or with a settings record among them), or without a
// library to connect to, ends by itself without a window: code 2 for wrong arguments, 0 when the
// library is not there.
TEST(PageHostStart, EndsByItselfWithoutArgumentsOrWithoutALibrary)
{
    struct Case
    {
        QStringList arguments;
        int code;
    };
    const Case cases[] = {
        {{}, 2},
        {{QStringLiteral("{00000000-0000-0000-0000-000000000000}")}, 2},
        {{QStringLiteral("{00000000-0000-0000-0000-000000000000}"), BrowserParams().toBase64(),
          QStringLiteral("{11111111-1111-1111-1111-111111111111}")},
         2},
        {{QStringLiteral("{00000000-0000-0000-0000-000000000000}"), QStringLiteral("{11111111-1111-1111-1111-111111111111}")},
         0},
    };
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PageHost"));
    for (const Case &c : cases) {
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedChannels);
        player.start(program, c.arguments);
        ASSERT_TRUE(player.waitForStarted(10000));
        ASSERT_TRUE(player.waitForFinished(30000)) << c.arguments.size() << " arguments: still running";
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), c.code) << c.arguments.size() << " arguments";
    }
}

// PageHost served by a library that never beats its heart ends by itself the heartbeat limit after
// it connected (30 s; the test shortens it), with "心跳终止，退出程序" in its log; a frame that is
// not a heartbeat (a mute two thirds in) does not put that end off
TEST(PageHostWatchdog, WithoutHeartbeatsThePlayerEndsThirtySecondsAfterConnecting)
{
    EXPECT_EQ(ZBrowserControl::HeartbeatLimitMs, 30000);
    const int limit = 10000;
    const QString name = QUuid::createUuid().toString();
    const QString key = QUuid::createUuid().toString();
    QLocalServer server;
    QLocalServer::removeServer(ZPlayerProtocol::socketPath(name));
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server.listen(ZPlayerProtocol::socketPath(name))) << server.errorString().toStdString();
    BrowserParams params;
    params.hidden = true;
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_PAGEHOST_HEARTBEAT_MS"), QString::number(limit));
    player.setProcessEnvironment(env);
    player.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PageHost")),
                 {name, key});
    ASSERT_TRUE(player.waitForStarted(10000));
    ASSERT_TRUE(server.waitForNewConnection(30000)) << "PageHost did not connect";
    QElapsedTimer connected;
    connected.start();
    QLocalSocket *link = server.nextPendingConnection();
    QByteArray got;
    while (got.size() < key.size() && link->waitForReadyRead(10000))
        got += link->readAll();
    EXPECT_EQ(got.left(key.size()), key.toLocal8Bit()) << "the key, raw";
    EXPECT_EQ(got.size(), key.size()) << "nothing before the record";
    link->write((ZPlayerMessage(ZPlayerProtocol::PageRecord) << params).frame());
    link->flush();
    // The record made the window: its Result comes back
    while (!got.contains("<<") && link->waitForReadyRead(30000))
        got += link->readAll();
    ASSERT_TRUE(got.contains("<<")) << "no Result after the record";
    // A mute two thirds in (or at once when the window took longer), and nothing else
    while (connected.elapsed() < limit * 2 / 3 && player.state() != QProcess::NotRunning) {
        link->waitForReadyRead(200);
        link->readAll();
    }
    ASSERT_NE(player.state(), QProcess::NotRunning) << "ended before its time";
    const qint64 mutedAt = connected.elapsed();
    link->write((ZPlayerMessage(ZPlayerProtocol::PageSetMute) << true).frame());
    link->flush();
    while (player.state() != QProcess::NotRunning && connected.elapsed() < mutedAt + 3 * limit) {
        link->waitForReadyRead(200);
        link->readAll();
        player.waitForFinished(50);
    }
    const qint64 ended = connected.elapsed();
    ASSERT_EQ(player.state(), QProcess::NotRunning) << "still running long after the limit";
    EXPECT_GE(ended, limit - 1000) << "ended before the watchdog's limit";
    // A put-off end would come a whole limit after the mute
    EXPECT_LT(ended, mutedAt + limit * 3 / 4) << "the mute put the end off: muted at " << mutedAt;
    EXPECT_TRUE(logHas(QStringLiteral("心跳终止，退出程序")));
}
