#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "zconfiger.h"
#include "zhttprequest.h"
#include "zmsgengine.h"
#include "zservicehooks.h"
#include "zupdatemanager.h"
#include "zvtestenv.h"

// A small HTTP server on 127.0.0.1 answering canned replies by path.
class CannedHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Headers and this many body bytes are sent, then the connection stays silent
        int stallAfter = -1;
    };

    CannedHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QMap<QString, Reply> routes;
    QStringList requests;
    // Paths that get no answer at all
    QStringList silent;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray target = pending.left(pending.indexOf("\r\n")).split(' ').value(1);
        pending.clear();
        requests << QString::fromLatin1(target);
        const QString path = QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
        if (silent.contains(path))
            return;
        const Reply reply = routes.value(path, Reply{404, "missing", -1});
        static const QMap<int, QByteArray> reasons = {{200, "OK"}, {203, "Non-Authoritative Information"},
                                                     {404, "Not Found"}, {500, "Internal Server Error"}};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasons.value(reply.status, "Status")
                          + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                          + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (reply.stallAfter >= 0) {
            socket->write(head + reply.body.left(reply.stallAfter));
            return;
        }
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QMap<QTcpSocket *, QByteArray> buffers;
};

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind kind, const QString &title, const QString &text) {
            tips << QStringLiteral("%1|%2|%3").arg(kind).arg(title, text);
            return kind == ZServiceHooks::QuestionTip ? answer : int(ZServiceHooks::Ok);
        };
        ZServiceHooks::sendMessage = [this](int id) {
            messages << id;
            // What the message engine does for the manager's own messages
            if (id == ZUpdateManager::MsgStartDownload || id == ZUpdateManager::MsgStopDownload)
                manager->handleMessage(id);
        };
        ZServiceHooks::saveProject = [this] {
            ++saves;
            return true;
        };
        manager = std::make_unique<ZUpdateManager>(http.base(), 3000);
    }
    void TearDown() override
    {
        manager.reset();
        ZServiceHooks::reset();
        qunsetenv("TMPDIR");
    }
    void serveCheck(const QByteArray &json, int status = 200)
    {
        http.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{status, json, -1};
    }
    QByteArray newVersion(const QString &fileUrl) const
    {
        return QStringLiteral("{\"code\":1,\"message\":\"ok\",\"appid\":\"ZorvaneVox\",\"appname\":\"Zorvane Vox\","
                              "\"version\":\"5.0.0.1\",\"description\":\"better\",\"url\":\"%1\",\"must\":true,"
                              "\"features\":[\"one\",\"two\"]}")
            .arg(fileUrl)
            .toUtf8();
    }
    static QString failedTip()
    {
        return QStringLiteral("1|检测更新|检测更新失败，请检测网络是否正常，然后重试！");
    }

    QTemporaryDir tmp{zvtest::privateRoot() + QStringLiteral("/update-XXXXXX")};
    CannedHttpServer http;
    std::unique_ptr<ZUpdateManager> manager;
    QStringList tips;
    QList<int> messages;
    int answer = ZServiceHooks::No;
    int saves = 0;
};

TEST_F(UpdateTest, UpToDateReplyShowsTheTipAndEndsTheCheck)
{
    serveCheck("{\"code\":0}");
    manager->checkForUpdate();
    EXPECT_EQ(tips, QStringList{QStringLiteral("1|检测更新|当前版本是最新版本，不需要升级！")});
    EXPECT_EQ(messages, QList<int>{2204});
    ASSERT_EQ(http.requests.size(), 1);
    EXPECT_EQ(http.requests[0], QStringLiteral("/upgrade-check?appid=ZorvaneVox&ver=4.8.0.19560"));

    // A second check shows exactly one more tip
    manager->checkForUpdate();
    EXPECT_EQ(tips.size(), 2);
    EXPECT_EQ(messages, (QList<int>{2204, 2204}));
}

TEST_F(UpdateTest, EveryFailureShowsTheFailureTipOnce)
{
    struct Row
    {
        const char *what;
        int status;
        QByteArray body;
        bool silent;
    } rows[] = {
        {"server error", 500, "{\"code\":0}", false},
        {"not json", 200, "<html>", false},
        {"json array", 200, "[1,2]", false},
        {"object without code", 200, "{\"message\":\"x\"}", false},
        {"empty body", 200, "", false},
        {"no answer", 200, "", true},
    };
    manager->setCheckTimeout(300);
    for (const Row &row : rows) {
        tips.clear();
        messages.clear();
        serveCheck(row.body, row.status);
        http.silent = row.silent ? QStringList{QStringLiteral("/upgrade-check")} : QStringList();
        manager->checkForUpdate();
        EXPECT_EQ(tips, QStringList{failedTip()}) << row.what;
        EXPECT_EQ(messages, QList<int>{2204}) << row.what;
        EXPECT_EQ(manager->progress().first, int(ZUpdateManager::Failed)) << row.what;
    }
}

TEST_F(UpdateTest, UnreachableOrUnusableServiceFails)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    for (const QString &address : {QStringLiteral("http://127.0.0.1:%1").arg(port), QString(), QStringLiteral("ftp://127.0.0.1")}) {
        tips.clear();
        messages.clear();
        manager->setServiceUrl(address);
        manager->checkForUpdate();
        EXPECT_EQ(tips, QStringList{failedTip()}) << qPrintable(address);
        EXPECT_EQ(messages, QList<int>{2204});
    }
}

TEST_F(UpdateTest, TimeOutEndsTheLocalWait)
{
    http.silent = QStringList{QStringLiteral("/upgrade-check")};
    ZHttpRequest request;
    request.setBaseUrl(http.base());
    request.setTimeoutMs(200);
    int errors = 0, lastKind = -1;
    QObject::connect(&request, &ZHttpRequest::error, [&](int kind) {
        ++errors;
        lastKind = kind;
    });
    request.check(QStringLiteral("ZorvaneVox"), QStringLiteral("1.0"));
    EXPECT_FALSE(request.isChecking());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(lastKind, int(ZHttpRequest::NetworkError));
    // A late event loop run brings no second outcome
    QTest::qWait(100);
    EXPECT_EQ(errors, 1);
}

TEST_F(UpdateTest, NewVersionDeclinedChangesNothing)
{
    serveCheck(newVersion(http.base() + QStringLiteral("/files/setup.exe")));
    answer = ZServiceHooks::No;
    manager->checkForUpdate();
    EXPECT_EQ(tips, QStringList{QStringLiteral("2|检测更新|检测到软件新版本5.0.0.1，是否要升级?")});
    EXPECT_EQ(messages, QList<int>{2204});
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(manager->isDownloading());
    EXPECT_EQ(manager->replyCode(), 1);
    EXPECT_EQ(manager->replyAppName(), QStringLiteral("Zorvane Vox"));
    EXPECT_EQ(manager->replyDescription(), QStringLiteral("better"));
    EXPECT_TRUE(manager->replyMust());
    EXPECT_EQ(manager->replyFeatures(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(UpdateTest, AcceptedNewVersionIsDownloadedButNeverRun)
{
    const QByteArray installer = QByteArray(300000, 'z') + "end";
    http.routes[QStringLiteral("/files/setup.exe")] = CannedHttpServer::Reply{200, installer, -1};
    serveCheck(newVersion(http.base() + QStringLiteral("/files/setup.exe")));
    answer = ZServiceHooks::Yes;
    manager->checkForUpdate();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(messages, (QList<int>{2204, 2201}));

    QTRY_COMPARE_WITH_TIMEOUT(manager->progress(), qMakePair(1, 100), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isDownloading(), 5000);
    const QString target = tmp.path() + QStringLiteral("/setup.exe");
    EXPECT_EQ(manager->installerPath(), target);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("_tmp")));
    EXPECT_TRUE(file.permissions() & QFileDevice::ReadOwner);
    EXPECT_FALSE(file.permissions() & QFileDevice::ExeOwner) << "never made runnable";
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[1].startsWith(QStringLiteral("0|在线升级|")));
    EXPECT_TRUE(tips[1].contains(target));
}

TEST_F(UpdateTest, FailedDownloadsEndTheWorker)
{
    struct Row
    {
        const char *what;
        QString url;
        CannedHttpServer::Reply reply;
    } rows[] = {
        {"not found", http.base() + QStringLiteral("/files/a.exe"), CannedHttpServer::Reply{404, "no", -1}},
        {"status 203", http.base() + QStringLiteral("/files/a.exe"), CannedHttpServer::Reply{203, "other", -1}},
        {"empty url", QString(), {}},
        {"no file name", http.base() + QStringLiteral("/files/"), {}},
        {"not http", QStringLiteral("file:///etc/passwd"), {}},
    };
    answer = ZServiceHooks::Yes;
    for (const Row &row : rows) {
        http.routes[QStringLiteral("/files/a.exe")] = row.reply;
        serveCheck(newVersion(row.url));
        manager->checkForUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!manager->isDownloading(), 10000);
        EXPECT_EQ(manager->progress().first, int(ZUpdateManager::Failed)) << row.what;
        EXPECT_LT(manager->progress().second, 100) << row.what;
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << row.what;
    }
}

TEST_F(UpdateTest, CancelAbortsTheDownload)
{
    http.routes[QStringLiteral("/files/big.exe")] = CannedHttpServer::Reply{200, QByteArray(1000000, 'b'), 1000};
    serveCheck(newVersion(http.base() + QStringLiteral("/files/big.exe")));
    answer = ZServiceHooks::Yes;
    manager->checkForUpdate();
    ASSERT_TRUE(manager->isDownloading());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tmp.path() + QStringLiteral("/big.exe_tmp")), 10000);
    EXPECT_EQ(manager->progress().second, 0);

    manager->handleMessage(ZUpdateManager::MsgStopDownload);
    QTRY_VERIFY_WITH_TIMEOUT(!manager->isDownloading(), 5000);
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/big.exe")));
    EXPECT_LT(manager->progress().second, 100);
    EXPECT_EQ(tips.size(), 1) << "only the question";
}

TEST_F(UpdateTest, DestroyingTheManagerDuringADownloadReturns)
{
    http.routes[QStringLiteral("/files/big.exe")] = CannedHttpServer::Reply{200, QByteArray(1000000, 'b'), 10};
    serveCheck(newVersion(http.base() + QStringLiteral("/files/big.exe")));
    answer = ZServiceHooks::Yes;
    manager->checkForUpdate();
    ASSERT_TRUE(manager->isDownloading());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tmp.path() + QStringLiteral("/big.exe_tmp")), 10000);
    manager.reset();
    SUCCEED();
}

TEST(UpdateSingleton, UsesTheConfiguredServiceOrTheDefault)
{
    ZUpdateManager *manager = ZUpdateManager::instance();
    ASSERT_NE(manager, nullptr);
    const QString configured = ZConfiger::instance()->getConfigString(ZUpdateManager::serviceUrlKey());
    EXPECT_EQ(manager->serviceUrl(), configured.isEmpty() ? ZUpdateManager::defaultServiceUrl() : configured);
    EXPECT_EQ(manager->progress().second, 0);
}

// Without a hook set, the services announce through the message engine, and the update manager
// hears the download messages there.
class ServiceMessageProbe : public QObject
{
public:
    QList<int> seen;

protected:
    void customEvent(QEvent *event) override { seen << int(event->type()); }
};

TEST(UpdateMessages, ServiceMessagesTravelThroughTheMessageEngine)
{
    ZServiceHooks::reset();
    ServiceMessageProbe probe;
    ZMsgEngine::instance()->subscribe(&probe, ZUpdateManager::MsgCheckEnded);
    ZServiceHooks::send(ZUpdateManager::MsgCheckEnded);
    EXPECT_EQ(probe.seen, QList<int>{ZUpdateManager::MsgCheckEnded});

    ZUpdateManager *manager = ZUpdateManager::instance();
    const QVector<int> ids = ZMsgEngine::instance()->idsOf(manager);
    EXPECT_TRUE(ids.contains(ZUpdateManager::MsgStartDownload));
    EXPECT_TRUE(ids.contains(ZUpdateManager::MsgStopDownload));
    // A stop while nothing downloads leaves the manager idle
    ZMsgEngine::instance()->postSignal(ZUpdateManager::MsgStopDownload, false);
    EXPECT_FALSE(manager->isDownloading());
}
