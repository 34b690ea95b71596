// Office transfers through the real server: one start-up phase at a time, hidden desktops,
// Open, page and play reports, shared dispatchers and the dropped queue.
#include <QDataStream>
#include <QUuid>

#include "bridgefixture.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zplayerprotocol.h"

namespace {
const QString DocHost = QStringLiteral("DocHost");

struct Reports
{
    bool done = false;
    int code = -1;
    QString text;
    QList<int> pages;
    QList<bool> plays;
};

void watch(ZOfficeDispacher *dispatcher, QObject *context, Reports *reports)
{
    QObject::connect(dispatcher, &ZOfficeDispacher::transDone, context, [reports](int code, const QString &text) {
        reports->done = true;
        reports->code = code;
        reports->text = text;
    });
    QObject::connect(dispatcher, &ZOfficeDispacher::pageChanged, context, [reports](int page) { reports->pages << page; });
    QObject::connect(dispatcher, &ZOfficeDispacher::playChanged, context, [reports](bool play) { reports->plays << play; });
}

QStringList answeringScript(int delayMs)
{
    return {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
            QStringLiteral("sleep %1").arg(delayMs), QStringLiteral("send result0"), QStringLiteral("send page x"),
            QStringLiteral("send play 2"), QStringLiteral("send-two 7 8"), QStringLiteral("send play 0"),
            QStringLiteral("wait-end 20000")};
}

// Asks for one Word conversion per report at once, each watched into its report.
QList<QSharedPointer<ZOfficeDispacher>> askForDocuments(QObject *context, QVector<Reports> *reports)
{
    QList<QSharedPointer<ZOfficeDispacher>> dispatchers;
    for (int i = 0; i < reports->size(); ++i) {
        dispatchers << ZOfficeServer::instance()->createOfficeDispacher(0, QStringLiteral("/docs/%1.docx").arg(i),
                                                                        QStringLiteral("/c/%1").arg(i));
        watch(dispatchers.last().data(), context, &(*reports)[i]);
    }
    return dispatchers;
}
} // namespace

TEST_F(BridgeTest, OfficeDocumentsOpenOneAtATimeEachOnItsOwnHiddenDesktop)
{
    players->install(DocHost, answeringScript(300));
    QObject context;
    QList<QSharedPointer<ZOfficeDispacher>> dispatchers;
    QVector<Reports> reports(3);
    for (int i = 0; i < 3; ++i) {
        dispatchers << ZOfficeServer::instance()->createOfficeDispacher(i, QStringLiteral("/docs/%1.docx").arg(i),
                                                                        QStringLiteral("/cache/%1").arg(i));
        watch(dispatchers.last().data(), &context, &reports[i]);
    }
    // Lost: nothing is connected yet; Open still goes out once.
    dispatchers.first()->next();
    ASSERT_TRUE(waitFor([&] { return reports[0].done && reports[1].done && reports[2].done; }, 30000));
    ASSERT_TRUE(waitFor([&] { return reports[2].plays.size() == 2 && reports[2].pages.size() == 3; }));
    dispatchers.first()->setPlay(true);
    dispatchers.first()->setPlay(false);
    dispatchers.first()->setPage(4);
    dispatchers.first()->changeSize(QSize(1280, 720));
    dispatchers.first()->playPause();
    dispatchers.first()->previous();
    dispatchers.first()->next();
    ASSERT_TRUE(waitFor([&] {
        const QList<PlayerRun> runs = players->runs(DocHost);
        for (const PlayerRun &run : runs)
            if (readOpen(run.block(1)).mode == 0)
                return run.types().endsWith(3);
        return false;
    }));
    for (const auto &dispatcher : dispatchers)
        dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(DocHost, 3, true, 15000));

    QList<PlayerRun> runs = players->runs(DocHost);
    std::sort(runs.begin(), runs.end(), [](const PlayerRun &a, const PlayerRun &b) { return a.startedAt < b.startedAt; });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PlayerRun &run = runs[i];
        EXPECT_EQ(reports[i].code, 0);
        EXPECT_EQ(reports[i].text, QString());
        EXPECT_EQ(reports[i].pages, (QList<int>{0, 7, 8})) << "a page that is no number is 0";
        EXPECT_EQ(reports[i].plays, (QList<bool>{true, false})) << "any number but 0 plays";
        const OpenMessage open = readOpen(run.block(1));
        EXPECT_EQ(open.mode, i) << "started in request order";
        EXPECT_EQ(open.path, QStringLiteral("/docs/%1.docx").arg(i));
        EXPECT_EQ(open.argument, QStringLiteral("/cache/%1").arg(i));
        EXPECT_EQ(run.types().count(1), 1);
        EXPECT_EQ(run.types().first(), 1) << "Open first, the early command lost";
        ASSERT_EQ(run.args.size(), 3);
        EXPECT_EQ(run.args.at(0), QStringLiteral("Zorvane"));
        EXPECT_EQ(run.args.at(1), ZOfficeServer::instance()->serverName());
        EXPECT_EQ(run.env.value(QStringLiteral("ZV_DESKTOP")), QStringLiteral("office%1").arg(i + 1));
        EXPECT_EQ(run.env.value(QStringLiteral("DISPLAY")), QString()) << "nothing shows on the operator's screens";
        EXPECT_EQ(run.env.value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("offscreen"));
        EXPECT_EQ(run.end, QStringLiteral("quit"));
        if (i > 0) {
            ASSERT_FALSE(runs[i - 1].sentAt.size() < 2);
            EXPECT_GE(run.startedAt, runs[i - 1].firstSentAfterKey) << "started only after the one before reported";
        }
    }
    EXPECT_EQ(runs[0].types(), (QList<int>{1, 6, 7, 4, 8, 15, 2, 3, 5}));

    // The desktops come back: the next document takes the one freed first.
    ASSERT_TRUE(waitFor([] { return ZOfficeServer::instance()->transferCount() == 0; }));
    Reports again;
    QSharedPointer<ZOfficeDispacher> later = ZOfficeServer::instance()->createOfficeDispacher(2, "/docs/later.pptx", "/cache/later");
    watch(later.data(), &context, &again);
    ASSERT_TRUE(waitFor([&] { return again.done; }));
    later->quit();
    ASSERT_TRUE(players->waitRuns(DocHost, 4, true, 15000));
    for (const PlayerRun &run : players->runs(DocHost))
        if (readOpen(run.block(1)).path == QStringLiteral("/docs/later.pptx"))
            EXPECT_EQ(run.env.value(QStringLiteral("ZV_DESKTOP")), QStringLiteral("office1"));
}

TEST_F(BridgeTest, AMissingDocumentPlayerFailsAtOnceAndTheQueueMovesOn)
{
    QObject context;
    Reports missing, next;
    QSharedPointer<ZOfficeDispacher> first = ZOfficeServer::instance()->createOfficeDispacher(0, "/docs/a.docx", "/cache/a");
    watch(first.data(), &context, &missing);
    ASSERT_TRUE(waitFor([&] { return missing.done; }));
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.text, QStringLiteral("未找到DocHost"));

    players->install(DocHost, answeringScript(0));
    QSharedPointer<ZOfficeDispacher> second = ZOfficeServer::instance()->createOfficeDispacher(1, "/docs/b.xlsx", "/cache/b.xlsx");
    watch(second.data(), &context, &next);
    ASSERT_TRUE(waitFor([&] { return next.done; }));
    EXPECT_EQ(next.code, 0) << "the failed start-up phase gave back its turn";
    second->quit();
    first->quit();
    ASSERT_TRUE(players->waitRuns(DocHost, 1, true, 10000));
}

TEST_F(BridgeTest, ItemsOfOneCacheKeyShareADispatcherAndALateHolderStillGetsTheOutcome)
{
    players->install(DocHost, answeringScript(0));
    ZOfficeServer *server = ZOfficeServer::instance();
    QObject context;
    QSharedPointer<ZOfficeDispacher> first = server->officeDispacher(0, "/docs/a.docx", "/cache/a", "/cache/a");
    QSharedPointer<ZOfficeDispacher> same = server->officeDispacher(0, "/docs/a.docx", "/cache/a", "/cache/a");
    QSharedPointer<ZOfficeDispacher> other = server->officeDispacher(0, "/docs/b.docx", "/cache/b", "/cache/b");
    EXPECT_EQ(first, same);
    EXPECT_NE(first, other);
    Reports reports;
    watch(first.data(), &context, &reports);
    ASSERT_TRUE(waitFor([&] { return reports.done && first->hasOutcome(); }));
    // A second item of the same document, asking after the outcome was out.
    QSharedPointer<ZOfficeDispacher> late = server->officeDispacher(0, "/docs/a.docx", "/cache/a", "/cache/a");
    EXPECT_EQ(late, first);
    int lateCode = -1;
    late->connectOutcome(&context, [&lateCode](int code, const QString &) { lateCode = code; });
    EXPECT_EQ(lateCode, -1) << "delivered queued";
    ASSERT_TRUE(waitFor([&] { return lateCode == 0; }));

    ZOfficeDispacher *old = first.data();
    first->quit();
    other->quit();
    first.reset();
    same.reset();
    late.reset();
    other.reset();
    ASSERT_TRUE(players->waitRuns(DocHost, 2, true, 15000));
    QSharedPointer<ZOfficeDispacher> fresh = server->officeDispacher(0, "/docs/a.docx", "/cache/a", "/cache/a");
    Reports again;
    watch(fresh.data(), &context, &again);
    ASSERT_TRUE(waitFor([&] { return again.done; }));
    EXPECT_EQ(again.code, 0) << "a new dispatcher with a new player once every holder let go";
    EXPECT_TRUE(players->waitRuns(DocHost, 3, false, 5000));
    Q_UNUSED(old)
    fresh->quit();
}

TEST_F(BridgeTest, ClosingTheProjectDropsTheOfficeTransfersStillWaiting)
{
    players->install(DocHost, answeringScript(1500));
    ZOfficeServer *server = ZOfficeServer::instance();
    QObject context;
    QVector<Reports> reports(3);
    const QList<QSharedPointer<ZOfficeDispacher>> dispatchers = askForDocuments(&context, &reports);
    ASSERT_TRUE(players->waitRuns(DocHost, 1, false, 10000));
    ASSERT_TRUE(waitFor([server] { return server->queuedCount() == 2; }));
    // The closing project's GUID, as closing a project announces it
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QUuid::createUuid().toString(), false);
    ASSERT_TRUE(waitFor([server] { return server->queuedCount() == 0; }));
    ASSERT_TRUE(waitFor([&] { return reports[0].done; }));
    EXPECT_EQ(reports[0].code, 0) << "the running one goes on";
    // Nothing else starts, although the turn is free now.
    EXPECT_FALSE(players->waitRuns(DocHost, 2, false, 1500));
    EXPECT_FALSE(reports[1].done || reports[2].done) << "dropped transfers report nothing";
    EXPECT_EQ(server->transferCount(), 3) << "they stay until their items quit";
    for (const auto &dispatcher : dispatchers)
        dispatcher->quit();
    EXPECT_TRUE(waitFor([server] { return server->transferCount() == 0; }));
}

// A queued document whose item lets go in the same turn as the running one ends: the freed turn
// skips it and passes on to the next one waiting.
TEST_F(BridgeTest, AQueuedDocumentEndedTogetherWithTheRunningOneGivesItsTurnOn)
{
    // The first one never answers: it stays in its start-up phase until its item quits.
    players->install(DocHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait-end 20000")});
    ZOfficeServer *server = ZOfficeServer::instance();
    QObject context;
    QVector<Reports> reports(3);
    const QList<QSharedPointer<ZOfficeDispacher>> dispatchers = askForDocuments(&context, &reports);
    ASSERT_TRUE(waitFor([&] {
        const QList<PlayerRun> runs = players->runs(DocHost);
        return runs.size() == 1 && runs.first().types().contains(1);
    }));
    ASSERT_TRUE(waitFor([server] { return server->queuedCount() == 2; }));
    // The answering script for the third document's player.
    players->install(DocHost, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                               QStringLiteral("send result0"), QStringLiteral("wait-end 20000")});
    // Both quits reach the worker before either transfer is gone.
    dispatchers[1]->quit();
    dispatchers[0]->quit();
    ASSERT_TRUE(waitFor([&] { return reports[2].done; }, 10000)) << "the third document never got its turn";
    EXPECT_EQ(reports[2].code, 0);
    EXPECT_EQ(reports[0].code, 1);
    EXPECT_FALSE(reports[1].done) << "a transfer never started reports nothing";
    const QList<PlayerRun> runs = players->runs(DocHost);
    EXPECT_EQ(runs.size(), 2) << "the second document's player was never started";
    dispatchers[2]->quit();
    EXPECT_TRUE(waitFor([server] { return server->transferCount() == 0; }));
}

// Freed desktops are lent again in the order they came back, not by their number.
TEST_F(BridgeTest, FreedDesktopsAreLentAgainInTheOrderTheyCameBack)
{
    players->install(DocHost, answeringScript(0));
    QObject context;
    QVector<Reports> reports(2);
    QList<QSharedPointer<ZOfficeDispacher>> dispatchers = askForDocuments(&context, &reports);
    ASSERT_TRUE(waitFor([&] { return reports[0].done && reports[1].done; }));
    ZOfficeServer *server = ZOfficeServer::instance();
    // office2 comes back first, then office1.
    dispatchers[1]->quit();
    ASSERT_TRUE(waitFor([server] { return server->transferCount() == 1; }));
    dispatchers[0]->quit();
    ASSERT_TRUE(waitFor([server] { return server->transferCount() == 0; }));
    QVector<Reports> later(2);
    dispatchers = askForDocuments(&context, &later);
    ASSERT_TRUE(waitFor([&] { return later[0].done && later[1].done; }));
    for (const auto &dispatcher : dispatchers)
        dispatcher->quit();
    ASSERT_TRUE(players->waitRuns(DocHost, 4, true, 15000));
    QList<PlayerRun> runs = players->runs(DocHost);
    std::sort(runs.begin(), runs.end(), [](const PlayerRun &a, const PlayerRun &b) { return a.startedAt < b.startedAt; });
    QStringList desktops;
    for (const PlayerRun &run : runs)
        desktops << run.env.value(QStringLiteral("ZV_DESKTOP"));
    EXPECT_EQ(desktops, (QStringList{QStringLiteral("office1"), QStringLiteral("office2"), QStringLiteral("office2"),
                                     QStringLiteral("office1")}));
}
