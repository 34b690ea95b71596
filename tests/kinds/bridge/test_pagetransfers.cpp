// Page player transfers against the scripted player: the start, the outcome, the commands and
// the page player's reports, and every way a transfer fails.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QRect>

#include "bridgefixture.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "zvtestenv.h"

namespace {
const QString PageHost = QStringLiteral("PageHost");

struct Outcome
{
    bool done = false;
    int code = -1;
    QString text;
    int count = 0;
};

void watchOutcome(ZPlayerDispacher *dispatcher, QObject *context, Outcome *outcome)
{
    QObject::connect(dispatcher, &ZPlayerDispacher::transDone, context, [outcome](int code, const QString &text) {
        outcome->done = true;
        outcome->code = code;
        outcome->text = text;
        ++outcome->count;
    });
}

BrowserParams keyed(const QString &key)
{
    BrowserParams params;
    params.key = key;
    params.urls = QStringList{QStringLiteral("file:///a.html"), QStringLiteral("file:///b.html")};
    params.url = QStringLiteral("file:///b.html");
    return params;
}


// A page transfer for a record of that key, its outcome watched.
QSharedPointer<ZBrowserDispacher> startPage(const char *key, QObject *context, Outcome *outcome)
{
    QSharedPointer<ZBrowserDispacher> dispatcher = ZOfficeServer::instance()->createBrowserDispacher(keyed(QString::fromLatin1(key)));
    watchOutcome(dispatcher.data(), context, outcome);
    return dispatcher;
}

// A page player that answers at once and then waits for its end, started for the key; success
// once it has answered (not an outcome of a failed start).
::testing::AssertionResult answeredPage(PlayerFolder *players, const char *key, QObject *context, Outcome *outcome,
                                        QSharedPointer<ZBrowserDispacher> *dispatcher)
{
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 ok"),
                                QStringLiteral("wait-end 20000")});
    *dispatcher = startPage(key, context, outcome);
    if (!zvtest::waitUntil([outcome] { return outcome->done; }, 30000))
        return ::testing::AssertionFailure() << "no outcome";
    if (outcome->code != 0)
        return ::testing::AssertionFailure() << "the outcome " << outcome->code << " \"" << outcome->text.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

template <typename T> T readPayload(const QByteArray &block)
{
    QDataStream stream(block);
    stream.setVersion(QDataStream::Qt_5_12);
    qint32 type;
    T value{};
    stream >> type >> value;
    return value;
}
} // namespace

TEST_F(BridgeTest, APagePlayerIsStartedWithItsSettingsReportsItsLoadsAndTakesTheItemsCommands)
{
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"),
                                QStringLiteral("send result0 1920X1080X77"), QStringLiteral("send load 标题"),
                                QStringLiteral("send setting file:///set.html"), QStringLiteral("wait 14 8000"),
                                QStringLiteral("beats 3 5000"), QStringLiteral("wait-end 8000")});
    const BrowserParams params = keyed(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    QObject context;
    QSharedPointer<ZBrowserDispacher> dispatcher = ZOfficeServer::instance()->createBrowserDispacher(params);
    // Lost: no page player is connected yet.
    dispatcher->setMute(false);
    Outcome outcome;
    watchOutcome(dispatcher.data(), &context, &outcome);
    QString title, url;
    QImage snapshot;
    QList<BrowserParams> settings;
    QObject::connect(dispatcher.data(), &ZBrowserDispacher::loadFinished, &context,
                     [&](const QString &t, const QImage &i, const QString &u) {
                         title = t;
                         snapshot = i;
                         url = u;
                     });
    QObject::connect(dispatcher.data(), &ZBrowserDispacher::settingDone, &context,
                     [&](const BrowserParams &p) { settings << p; });
    ASSERT_TRUE(waitFor([&] { return outcome.done && !title.isEmpty() && !settings.isEmpty(); }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, QStringLiteral("1920X1080X77"));
    EXPECT_EQ(title, QStringLiteral("标题"));
    EXPECT_EQ(url, QStringLiteral("file:///page.html"));
    ASSERT_EQ(snapshot.size(), QSize(4, 2));
    EXPECT_EQ(snapshot.pixelColor(3, 1), QColor(255, 0, 0));
    EXPECT_EQ(settings.first().windowRect, QRect(10, 20, 300, 200));
    EXPECT_TRUE(settings.first().fullScreen);
    EXPECT_EQ(settings.first().urls, (QStringList{QStringLiteral("file:///set.html"), QStringLiteral("about:blank")}));
    EXPECT_EQ(settings.first().pageSize, QSize(1280, 720));
    EXPECT_FALSE(settings.first().hidden);

    dispatcher->setMute(true);
    BrowserParams changed = keyed(QStringLiteral("changed"));
    changed.pageSize = QSize(800, 600);
    dispatcher->updateParams(changed);
    // The command copied the record: this change is not sent.
    changed.pageSize = QSize(1, 1);
    dispatcher->changeUrl(QStringLiteral("file:///c.html"));
    dispatcher->wholeImage();
    dispatcher->enterSetting();
    ASSERT_TRUE(waitFor([&] {
        const QList<PlayerRun> runs = players->runs(PageHost);
        return !runs.isEmpty() && runs.first().types().contains(14) && runs.first().beats >= 3;
    }));
    // The command line of the running process, as any user of the machine may read it: the server
    // name and the key, nothing of the record.
    {
        const qint64 pid = QFileInfo(players->runs(PageHost).first().file).completeBaseName().section(QLatin1Char('-'), -1).toLongLong();
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly)) << "the player is still running";
        const QList<QByteArray> words = cmdline.readAll().split('\0');
        ASSERT_EQ(words.size(), 4) << "program, server name, key and the closing empty word";
        EXPECT_EQ(words.at(1), ZOfficeServer::instance()->serverName().toLatin1());
        EXPECT_EQ(words.at(2).size(), 38);
        for (const QByteArray &word : words) {
            EXPECT_FALSE(word.contains(params.key.toLatin1()));
            EXPECT_FALSE(word.contains(params.toBase64().toLatin1()));
        }
    }
    dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
    const PlayerRun run = players->runs(PageHost).first();
    EXPECT_EQ(run.end, QStringLiteral("quit"));
    EXPECT_EQ(run.types(), (QList<int>{16, 9, 13, 11, 12, 14, 5})) << "the record first, once";
    EXPECT_TRUE(readPayload<bool>(run.block(9)));
    const BrowserParams sent = readPayload<BrowserParams>(run.block(13));
    EXPECT_EQ(sent.pageSize, QSize(800, 600));
    EXPECT_EQ(sent.key, QStringLiteral("changed"));
    EXPECT_EQ(readPayload<QString>(run.block(11)), QStringLiteral("file:///c.html"));
    EXPECT_GE(run.beats, 3);

    ASSERT_EQ(run.args.size(), 2);
    EXPECT_EQ(run.args.at(0), ZOfficeServer::instance()->serverName());
    EXPECT_EQ(run.args.at(0).size(), 38);
    EXPECT_TRUE(run.args.at(0).startsWith(QLatin1Char('{')) && run.args.at(0).endsWith(QLatin1Char('}')));
    EXPECT_EQ(run.args.at(1).size(), 38);
    EXPECT_NE(run.args.at(1), run.args.at(0));
    const BrowserParams started = readPayload<BrowserParams>(run.block(16));
    EXPECT_EQ(started, params);
    EXPECT_EQ(started.key, params.key);
    EXPECT_EQ(outcome.count, 1) << "the outcome is reported once";
    EXPECT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }));
}

// Each case runs one page transfer; all run at once, each player with its own script (named in
// its environment, set for one start at a time). Only a player that named itself with its key
// gets the record.
TEST_F(BridgeTest, EveryWayAPageTransferEndsReportsItsOutcomeOnce)
{
    setTimeouts(300, 4000, 6000, 100);
    struct Case
    {
        const char *name;
        QStringList script;
        int code;
        QString text;
        QString end; // how the player saw its end
        bool beats;  // connected long enough to hear heartbeats
    };
    const QList<Case> cases = {
        {"silent", {"connect", "key", "wait-end 12000"}, 1, QStringLiteral("转换超时"), "quit", true},
        {"gone", {"connect", "key", "sleep 200", "exit 0"}, 1, QStringLiteral("连接断开"), "exit", false},
        {"ownquit", {"connect", "key", "send quit", "wait-end 8000"}, 1, QString(), "quit", false},
        {"wrongkey", {"connect", "key-wrong", "wait-end 8000"}, 1, QStringLiteral("启动转换器失败"), "disconnected", false},
        {"latekey", {"connect", "key-split 2500", "wait-end 8000"}, 1, QStringLiteral("启动转换器失败"), "disconnected", false},
        {"emptyframe", {"connect", "key", "send raw <<", "send result0 ok", "wait-end 8000"}, 0, QStringLiteral("ok"), "quit", true},
        {"split", {"connect", "key", "send-split result0 in three parts", "wait-end 8000"}, 0, QStringLiteral("in three parts"), "quit", true},
        {"withkey", {"connect", "key-with result0 early", "wait-end 8000"}, 0, QStringLiteral("early"), "quit", true},
        {"twice", {"connect", "key", "send result0 first", "send result1 second", "wait-end 8000"}, 0, QStringLiteral("first"), "quit", true},
        // (a failure ends the transfer: the result comes a while after the garbage, so that the
        // link beats between them however busy the server's thread is)
        {"garbage", {"connect", "key", "send raw AAAA<<", "send type -1", "send type 3", "sleep 1000", "send result1 bad", "wait-end 8000"}, 1, QStringLiteral("bad"), "quit", true},
    };
    QObject context;
    QList<QSharedPointer<ZBrowserDispacher>> dispatchers;
    QVector<Outcome> outcomes(cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        players->install(PageHost, cases[i].script, QString::fromLatin1(cases[i].name));
        qputenv("ZV_PLAYER_SCRIPT", cases[i].name);
        dispatchers << ZOfficeServer::instance()->createBrowserDispacher(keyed(QString::fromLatin1(cases[i].name)));
        watchOutcome(dispatchers.last().data(), &context, &outcomes[i]);
        // Started (it has written its record) before the next one's script is named.
        ASSERT_TRUE(players->waitRuns(PageHost, i + 1, false, 10000));
    }
    qunsetenv("ZV_PLAYER_SCRIPT");
    ASSERT_TRUE(waitFor(
        [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome &o) { return o.done; }); }, 20000));
    // Results end only the start-up phase: those transfers stay until the item quits.
    for (const auto &dispatcher : dispatchers)
        dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, cases.size(), true, 15000));
    QMap<QString, PlayerRun> runs;
    for (const PlayerRun &run : players->runs(PageHost))
        runs.insert(run.script.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0), run);
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(outcomes[i].code, cases[i].code);
        EXPECT_EQ(outcomes[i].text, cases[i].text);
        EXPECT_EQ(outcomes[i].count, 1);
        ASSERT_TRUE(runs.contains(QString::fromLatin1(cases[i].name)));
        const PlayerRun run = runs.value(QString::fromLatin1(cases[i].name));
        EXPECT_EQ(run.end, cases[i].end);
        // Never identified: neither the record nor a heartbeat reached the player.
        if (cases[i].text == QStringLiteral("启动转换器失败")) {
            EXPECT_EQ(run.beats, 0);
            EXPECT_TRUE(run.block(16).isEmpty()) << "the record went to a player without its key";
        } else {
            ASSERT_FALSE(run.types().isEmpty());
            EXPECT_EQ(run.types().first(), 16);
            EXPECT_EQ(readPayload<BrowserParams>(run.block(16)).key, QString::fromLatin1(cases[i].name))
                << "each player gets its own item's record";
            if (cases[i].beats)
                EXPECT_GT(run.beats, 0);
        }
    }
    EXPECT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }));
}

TEST_F(BridgeTest, APlayerThatNeverEndsItsFrameIsCutOffAtTheLinksLimit)
{
    ZPlayerProtocol::Timeouts times = ZPlayerProtocol::timeouts();
    setTimeouts(times.identify, times.start, times.work, times.heartbeat);
    times = ZPlayerProtocol::timeouts();
    times.linkLimit = 64 * 1024;
    ZPlayerProtocol::setTimeouts(times);
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 ok"),
                                QStringLiteral("flood 200000"), QStringLiteral("wait-end 8000")});
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher = startPage("flood", &context, &outcome);
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 15000));
    const PlayerRun run = players->runs(PageHost).first();
    // Cut off: a player left alone would wait out its script ("timeout"). The Quit sent before the
    // cut may be lost with the flood the link drops unread.
    EXPECT_TRUE(run.end == QStringLiteral("quit") || run.end == QStringLiteral("disconnected")) << run.end.toStdString();
    if (!run.received.isEmpty())
        EXPECT_EQ(run.types().last(), 5) << "nothing but the Quit after the flood";
    ASSERT_TRUE(waitFor([&] { return outcome.done; }));
    EXPECT_EQ(outcome.code, 0) << "the outcome reported before stays";
    EXPECT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }));
}

TEST_F(BridgeTest, AnItemThatQuitsBeforeItsPlayerConnectsGetsAnEmptyFailureAndThePlayerIsNotServed)
{
    players->install(PageHost, {QStringLiteral("sleep 300"), QStringLiteral("connect"), QStringLiteral("key"),
                                QStringLiteral("wait-end 5000")});
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher = startPage("early", &context, &outcome);
    dispatcher->quit();
    ASSERT_TRUE(waitFor([&] { return outcome.done; }));
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.text, QString());
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
    const PlayerRun run = players->runs(PageHost).first();
    EXPECT_EQ(run.end, QStringLiteral("disconnected")) << "its key is unknown by then";
    EXPECT_TRUE(run.received.isEmpty());
}

// The work time-out ends with the first Result: a page that answered stays connected, hears its
// heartbeats and is told to quit only by its item.
TEST_F(BridgeTest, APagePlayerThatAnsweredOutlivesTheWorkTime)
{
    // (the work time runs from the player's start: long enough for a sanitized player on busy
    // cores to start and answer within it)
    const int work = 3000, heartbeat = 100;
    // Heartbeats for two and a half work times
    const int wanted = 5 * work / heartbeat / 2;
    setTimeouts(500, 30000, work, heartbeat);
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher;
    ASSERT_TRUE(answeredPage(players.get(), "answered", &context, &outcome, &dispatcher));
    // Heartbeats for well over twice the work time after the answer.
    int beats = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const QList<PlayerRun> runs = players->runs(PageHost);
            beats = runs.isEmpty() ? 0 : runs.first().beats;
            return beats >= wanted || (!runs.isEmpty() && !runs.first().end.isEmpty());
        },
        60000));
    ASSERT_GE(beats, wanted) << "the transfer ended at the work time";
    const PlayerRun before = players->runs(PageHost).first();
    EXPECT_TRUE(before.end.isEmpty());
    EXPECT_FALSE(before.types().contains(5)) << "no Quit before the item's";
    dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
    EXPECT_EQ(players->runs(PageHost).first().end, QStringLiteral("quit"));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, QStringLiteral("ok"));
    EXPECT_EQ(outcome.count, 1);
}

// Page players are never queued behind a document: one starts and answers while an office
// transfer is still opening its document and another one waits for its turn.
TEST_F(BridgeTest, APagePlayerStartsWhileADocumentIsStillOpening)
{
    players->install(QStringLiteral("DocHost"), {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait-end 20000")});
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 1X1X1"),
                                QStringLiteral("wait-end 20000")});
    ZOfficeServer *server = ZOfficeServer::instance();
    QObject context;
    QSharedPointer<ZOfficeDispacher> opening = server->createOfficeDispacher(0, "/docs/a.docx", "/c/a");
    QSharedPointer<ZOfficeDispacher> waiting = server->createOfficeDispacher(0, "/docs/b.docx", "/c/b");
    Outcome office;
    watchOutcome(opening.data(), &context, &office);
    ASSERT_TRUE(waitFor([&] {
        const QList<PlayerRun> runs = players->runs(QStringLiteral("DocHost"));
        return runs.size() == 1 && !runs.first().received.isEmpty();
    }));
    ASSERT_TRUE(waitFor([server] { return server->queuedCount() == 1; }));
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> page = startPage("beside", &context, &outcome);
    ASSERT_TRUE(waitFor([&] { return outcome.done; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(office.done) << "the document is still opening";
    EXPECT_EQ(server->queuedCount(), 1);
    EXPECT_EQ(players->runs(QStringLiteral("DocHost")).size(), 1);
    page->quit();
    waiting->quit();
    opening->quit();
    EXPECT_TRUE(waitFor([server] { return server->transferCount() == 0; }));
}

// Identification waits for a key on the worker without blocking it: while a silent connection is
// still given its time, the connected players keep hearing their heartbeats.
TEST_F(BridgeTest, ASilentConnectionDoesNotHoldUpTheHeartbeats)
{
    setTimeouts(4000, 30000, 8000, 100);
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher;
    ASSERT_TRUE(answeredPage(players.get(), "steady", &context, &outcome, &dispatcher));
    auto beats = [this] {
        const QList<PlayerRun> runs = players->runs(PageHost);
        return runs.isEmpty() ? 0 : runs.first().beats;
    };
    QLocalSocket stranger;
    stranger.connectToServer(ZPlayerProtocol::socketPath(ZOfficeServer::instance()->serverName()));
    ASSERT_TRUE(stranger.waitForConnected(5000));
    // Half a key, then nothing.
    stranger.write(QByteArray(10, '{'));
    stranger.flush();
    const int before = beats();
    ASSERT_TRUE(waitFor([&] { return beats() >= before + 5; }, 3500));
    EXPECT_EQ(stranger.state(), QLocalSocket::ConnectedState) << "the stranger is still being waited for";
    // Then it is let go.
    EXPECT_TRUE(stranger.state() == QLocalSocket::UnconnectedState || stranger.waitForDisconnected(10000));
    dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
}

// A player that answers with its key in one write and leaves at once: the answer counts, and its
// going ends the transfer without the item's quit.
TEST_F(BridgeTest, APlayerThatAnswersAndLeavesAtOnceEndsItsTransfer)
{
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key-with result0 gone"), QStringLiteral("exit 0")});
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher = startPage("leaving", &context, &outcome);
    ASSERT_TRUE(waitFor([&] { return outcome.done; }));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.text, QStringLiteral("gone"));
    EXPECT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }, 5000)) << "the transfer outlived its player";
    EXPECT_EQ(outcome.count, 1);
}

// A SettingDone whose page count lies far beyond its bytes reaches the item with no pages; the
// worker that serves every transfer lives on.
TEST_F(BridgeTest, ASettingDoneWithAVastPageCountArrivesWithNoPages)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << qint32(6) << QRect(0, 0, 10, 10) << false << quint32(0x7fffffff) << QStringLiteral("p");
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 ok"),
                                QStringLiteral("send raw ") + QString::fromLatin1(block.toBase64()) + QStringLiteral("<<"),
                                QStringLiteral("send load after"), QStringLiteral("wait-end 20000")});
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher = startPage("vast", &context, &outcome);
    QList<BrowserParams> settings;
    QString title;
    QObject::connect(dispatcher.data(), &ZBrowserDispacher::settingDone, &context, [&](const BrowserParams &p) { settings << p; });
    QObject::connect(dispatcher.data(), &ZBrowserDispacher::loadFinished, &context,
                     [&](const QString &t, const QImage &, const QString &) { title = t; });
    ASSERT_TRUE(waitFor([&] { return !title.isEmpty(); }));
    ASSERT_EQ(settings.size(), 1);
    EXPECT_TRUE(settings.first().urls.isEmpty());
    EXPECT_EQ(title, QStringLiteral("after")) << "the frame after it is read too";
    dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
}

// A page player's picture is checked by its PNG header before anything is decoded: one that
// claims more than 7680 x 4320 pixels, or is no PNG at all, drops its load report; the next
// report still arrives.
TEST_F(BridgeTest, APlayersPictureOverTheBoundOrNotAPngIsNeverDecoded)
{
    auto loadWith = [](const QByteArray &picture) {
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << qint32(4) << QStringLiteral("refused") << qint32(1);
        out.writeRawData(picture.constData(), picture.size());
        out << QStringLiteral("file:///refused.html");
        return QStringLiteral("send raw ") + QString::fromLatin1(block.toBase64()) + QStringLiteral("<<");
    };
    auto pngHead = [](quint32 width, quint32 height) {
        QByteArray head("\x89PNG\r\n\x1a\n", 8);
        QDataStream s(&head, QIODevice::Append);
        s << quint32(13);
        s.writeRawData("IHDR", 4);
        s << width << height << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0) << quint32(0);
        return head;
    };
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("send result0 ok"),
                                loadWith(pngHead(100000, 100000)), loadWith(pngHead(7681, 10)),
                                loadWith(QByteArray("GIF89a not a png at all....", 27)),
                                QStringLiteral("send load after"), QStringLiteral("wait-end 20000")});
    QObject context;
    Outcome outcome;
    QSharedPointer<ZBrowserDispacher> dispatcher = startPage("pictures", &context, &outcome);
    QStringList titles;
    QImage last;
    QObject::connect(dispatcher.data(), &ZBrowserDispacher::loadFinished, &context,
                     [&](const QString &t, const QImage &i, const QString &) {
                         titles << t;
                         last = i;
                     });
    ASSERT_TRUE(waitFor([&] { return titles.contains(QStringLiteral("after")); }));
    EXPECT_EQ(titles, QStringList{QStringLiteral("after")}) << "a refused picture's report came through";
    EXPECT_EQ(last.size(), QSize(4, 2)) << "the good report's picture";
    dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
}

// A record past the bound is never sent: the transfer fails as a player that could not start,
// and the player hears nothing of it; one just under the bound arrives whole.
TEST_F(BridgeTest, APageRecordPastItsBoundIsNotSentAndFailsTheTransfer)
{
    players->install(PageHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait-end 8000")});
    struct Case
    {
        const char *name;
        int urlChars; // one address of that many characters: two bytes each in the record
        bool sent;
    };
    const Case cases[] = {{"under", ZPlayerProtocol::MaxRecordBytes / 2 - 4096, true},
                          {"over", ZPlayerProtocol::MaxRecordBytes / 2 + 16, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BrowserParams params = keyed(QString::fromLatin1(c.name));
        params.urls = QStringList{QString(c.urlChars, QLatin1Char('a'))};
        QObject context;
        Outcome outcome;
        QSharedPointer<ZBrowserDispacher> dispatcher = ZOfficeServer::instance()->createBrowserDispacher(params);
        watchOutcome(dispatcher.data(), &context, &outcome);
        if (c.sent) {
            ASSERT_TRUE(waitFor([&] {
                const QList<PlayerRun> runs = players->runs(PageHost);
                return runs.size() == 1 && !runs.first().block(16).isEmpty();
            }));
            dispatcher->quit();
            ASSERT_TRUE(waitFor([&] { return outcome.done; }));
        } else {
            ASSERT_TRUE(waitFor([&] { return outcome.done; }));
            EXPECT_EQ(outcome.code, 1);
            EXPECT_EQ(outcome.text, QStringLiteral("启动转换器失败"));
        }
        ASSERT_TRUE(players->waitRuns(PageHost, 1, true, 10000));
        const PlayerRun run = players->runs(PageHost).first();
        if (c.sent)
            EXPECT_EQ(readPayload<BrowserParams>(run.block(16)).urls, params.urls);
        else
            EXPECT_TRUE(run.block(16).isEmpty());
        EXPECT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }));
        QFile::remove(QDir(players->path()).filePath(run.file));
    }
}
