#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cannedhttpserver.h"
#include "hostprocess.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zhttpdownloader.h"
#include "base/core/zhttprequest.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zservicehooks.h"
#include "base/core/zupdatemanager.h"
#include "zvtestenv.h"

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(tmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        savedCacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/cache")));
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind kind, const QString &title, const QString &text) {
            tips << QStringLiteral("%1|%2|%3").arg(kind).arg(title, text);
            return kind == ZServiceHooks::QuestionTip ? answer : int(ZServiceHooks::Ok);
        };
        ZServiceHooks::sendMessage = [this](int id) {
            messages << id;
            // What the message engine does for the manager's own messages
            if (id == ZMsg::StartDownload || id == ZMsg::StopDownload)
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
        qputenv("XDG_CACHE_HOME", savedCacheHome);
    }
    // Where downloads go: one new private folder per download
    QString downloadRoot() const { return tmp.path() + QStringLiteral("/cache/Zorvane Vox"); }
    QStringList downloadFolders() const
    {
        return QDir(downloadRoot()).entryList({QStringLiteral("update-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The file of that name in the running download's folder, once it exists
    QString downloading(const QString &name) const
    {
        const QStringList folders = downloadFolders();
        return folders.size() == 1 ? downloadRoot() + QLatin1Char('/') + folders[0] + QLatin1Char('/') + name : QString();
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
    QByteArray savedCacheHome;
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

TEST_F(UpdateTest, ACheckRightAfterAFailedOneEndsWithItsOwnAnswer)
{
    // A failed check returns at its error; the end of that reply can still be on its way when the
    // next check starts, and must not end the next one
    const QString upToDate = QStringLiteral("1|检测更新|当前版本是最新版本，不需要升级！");
    for (int round = 0; round < 50; ++round) {
        CannedHttpServer failing, working;
        ASSERT_TRUE(failing.listening() && working.listening());
        failing.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{500, "{}", -1};
        working.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{200, "{\"code\":0}", -1};
        tips.clear();
        manager->setServiceUrl(failing.base());
        manager->checkForUpdate();
        manager->setServiceUrl(working.base());
        manager->checkForUpdate();
        ASSERT_EQ(tips, (QStringList{failedTip(), upToDate})) << "round " << round << ": " << qPrintable(tips.join('\n'));
        EXPECT_EQ(working.requests.size(), 1);
        EXPECT_EQ(manager->progress().first, int(ZUpdateManager::Running));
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

    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->progress() == qMakePair(1, 100); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isDownloading(); }, 5000));
    // A private folder of its own under the user's cache, never the shared temporary folder
    const QString target = downloading(QStringLiteral("setup.exe"));
    ASSERT_FALSE(target.isEmpty()) << qPrintable(downloadFolders().join(' '));
    EXPECT_EQ(manager->installerPath(), target);
    EXPECT_EQ(QFileInfo(QFileInfo(target).path()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("_tmp")));
    EXPECT_TRUE(file.permissions() & QFileDevice::ReadOwner);
    EXPECT_FALSE(file.permissions() & QFileDevice::ExeOwner) << "never made runnable";
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[1].startsWith(QStringLiteral("0|在线升级|")));
    EXPECT_TRUE(tips[1].contains(target));
    // Fetched over plain http
    EXPECT_TRUE(tips[1].contains(QStringLiteral("未经验证")));

    // The next download gets a folder of its own
    tips.clear();
    manager->checkForUpdate();
    ASSERT_TRUE(zvtest::waitUntil([&] { return downloadFolders().size() == 2; }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isDownloading(); }, 10000));
    EXPECT_NE(manager->installerPath(), target);
    EXPECT_TRUE(QFile::exists(manager->installerPath()));
}

TEST_F(UpdateTest, BodiesBeyondTheAnnouncedOrCappedSizeAreRefused)
{
    struct Row
    {
        const char *what;
        CannedHttpServer::Reply reply;
    } rows[] = {
        // The connection stays open: only the announced size can end it
        {"above the 2 GiB cap", CannedHttpServer::Reply{200, QByteArray(100, 'x'), 100, (qint64(2) << 30) + 1}},
        {"shorter than announced", CannedHttpServer::Reply{200, QByteArray(100, 'x'), -1, 5000}},
    };
    answer = ZServiceHooks::Yes;
    for (const Row &row : rows) {
        tips.clear();
        http.routes[QStringLiteral("/files/a.exe")] = row.reply;
        serveCheck(newVersion(http.base() + QStringLiteral("/files/a.exe")));
        manager->checkForUpdate();
        ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isDownloading(); }, 10000));
        EXPECT_EQ(manager->progress().first, int(ZUpdateManager::Failed)) << row.what;
        EXPECT_EQ(tips.size(), 1) << row.what << ": only the question, never the installer's place";
        EXPECT_TRUE(downloadFolders().isEmpty()) << row.what;
    }
}

// Runs one download on this thread; true when it ended with the file in place.
static bool downloadHere(const QUrl &url, const QString &fileName, bool *started = nullptr)
{
    ZHttpDownloader downloader;
    QEventLoop loop;
    bool installed = false;
    QObject::connect(&downloader, &ZHttpDownloader::signalReplyFinished, &loop, [&](int status) {
        installed = status == 200;
        loop.quit();
    });
    QObject::connect(&downloader, &ZHttpDownloader::signalDownloadError, &loop, &QEventLoop::quit);
    const bool ok = downloader.start(url, fileName);
    if (started)
        *started = ok;
    if (ok)
        loop.exec();
    return installed;
}

TEST_F(UpdateTest, DownloaderNeverReportsAFileItDidNotPutInPlace)
{
    http.routes[QStringLiteral("/files/a.exe")] = CannedHttpServer::Reply{200, "installer", -1};
    const QUrl url(http.base() + QStringLiteral("/files/a.exe"));
    const QString folder = tmp.path() + QStringLiteral("/dl");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a.exe/inside")));

    // A folder in the way of the rename: failed, and nothing is left that could be taken for it
    EXPECT_FALSE(downloadHere(url, folder + QStringLiteral("/a.exe")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.exe_tmp")));

    // A temporary name that exists already (here a link elsewhere) is never written through
    QFile victim(tmp.path() + QStringLiteral("/victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    ASSERT_TRUE(QFile::link(victim.fileName(), folder + QStringLiteral("/b.exe_tmp")));
    bool started = true;
    EXPECT_FALSE(downloadHere(url, folder + QStringLiteral("/b.exe"), &started));
    EXPECT_FALSE(started);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep"));

    EXPECT_TRUE(downloadHere(url, folder + QStringLiteral("/c.exe")));
    QFile done(folder + QStringLiteral("/c.exe"));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), QByteArray("installer"));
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
        ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isDownloading(); }, 10000));
        EXPECT_EQ(manager->progress().first, int(ZUpdateManager::Failed)) << row.what;
        EXPECT_LT(manager->progress().second, 100) << row.what;
        EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << row.what;
        EXPECT_TRUE(downloadFolders().isEmpty()) << row.what;
    }
}

TEST_F(UpdateTest, CancelAbortsTheDownload)
{
    http.routes[QStringLiteral("/files/big.exe")] = CannedHttpServer::Reply{200, QByteArray(1000000, 'b'), 1000};
    serveCheck(newVersion(http.base() + QStringLiteral("/files/big.exe")));
    answer = ZServiceHooks::Yes;
    manager->checkForUpdate();
    ASSERT_TRUE(manager->isDownloading());
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(downloading(QStringLiteral("big.exe_tmp"))); }, 10000));
    EXPECT_EQ(manager->progress().second, 0);

    manager->handleMessage(ZMsg::StopDownload);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isDownloading(); }, 5000));
    EXPECT_TRUE(downloadFolders().isEmpty());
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
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(downloading(QStringLiteral("big.exe_tmp"))); }, 10000));
    manager.reset();
    EXPECT_TRUE(downloadFolders().isEmpty());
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
    ZMsgEngine::instance()->subscribe(&probe, ZMsg::CheckEnded);
    ZServiceHooks::send<ZMsg::CheckEnded>();
    EXPECT_EQ(probe.seen, QList<int>{ZMsg::CheckEnded});

    ZUpdateManager *manager = ZUpdateManager::instance();
    const QVector<int> ids = ZMsgEngine::instance()->idsOf(manager);
    EXPECT_TRUE(ids.contains(ZMsg::StartDownload));
    EXPECT_TRUE(ids.contains(ZMsg::StopDownload));
    // A stop while nothing downloads leaves the manager idle
    zmsg::post<ZMsg::StopDownload>(nullptr, false);
    EXPECT_FALSE(manager->isDownloading());
}

// The update check through the application's own start-up, with no hooks set by the test: the
// result tips show as the application's tip dialogs (answered by the host), and a yes to the new
// version downloads the installer.
class UpdateStartupTest : public ::testing::Test
{
protected:
    void SetUp() override { dirs.setConfig(ZUpdateManager::serviceUrlKey(), http.base()); }
    std::unique_ptr<startuptest::Host> startHost(const QStringList &env)
    {
        // The main window shows, as in the product: a closing tip is never the last window
        auto host = std::make_unique<startuptest::Host>(dirs, QStringList{QStringLiteral("no_proxy=127.0.0.1")} + env);
        host->start({});
        EXPECT_FALSE(host->waitLine(QStringLiteral("ready")).isEmpty());
        return host;
    }

    CannedHttpServer http;
    startuptest::UserDirs dirs;
};

TEST_F(UpdateStartupTest, CheckResultsShowAsTips)
{
    struct Row
    {
        const char *what;
        int status;
        QByteArray body;
        QString box;
    } rows[] = {
        {"up to date", 200, "{\"code\":0}", QStringLiteral("box:检测更新|当前版本是最新版本，不需要升级！")},
        {"failure", 500, "{\"code\":0}", QStringLiteral("box:检测更新|检测更新失败，请检测网络是否正常，然后重试！")},
        {"declined", 200, "{\"code\":1,\"version\":\"5.0.0.1\",\"url\":\"http://127.0.0.1:1/a.exe\"}",
         QStringLiteral("box:检测更新|检测到软件新版本5.0.0.1，是否要升级?")},
    };
    auto host = startHost({});
    for (const Row &row : rows) {
        http.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{row.status, row.body, -1};
        const int start = host->lines().size();
        host->send("update");
        ASSERT_FALSE(host->waitLine(QStringLiteral("update:checked")).isEmpty())
            << row.what << qPrintable(host->lines().join('\n')) << qPrintable(host->errorText());
        const QStringList seen = host->lines().mid(start);
        EXPECT_EQ(seen.filter(QStringLiteral("box:")), QStringList{row.box}) << row.what;
        EXPECT_EQ(seen.filter(QStringLiteral("msg:")), QStringList{QStringLiteral("msg:2204")}) << row.what;
    }
    EXPECT_TRUE(host->lines().filter(QStringLiteral("msg:2201")).isEmpty()) << "declined: no download";
}

TEST_F(UpdateStartupTest, YesDownloadsTheInstallerIntoAPrivateFolder)
{
    const QByteArray installer = QByteArray(200000, 'i') + "end";
    http.routes[QStringLiteral("/files/setup.exe")] = CannedHttpServer::Reply{200, installer, -1};
    http.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{
        200,
        QStringLiteral("{\"code\":1,\"version\":\"5.0.0.1\",\"url\":\"%1/files/setup.exe\"}").arg(http.base()).toUtf8(),
        -1};
    auto host = startHost({QStringLiteral("ZVHOST_ANSWER=yes")});
    host->send("update");
    EXPECT_EQ(host->waitLine(QStringLiteral("box:")), QStringLiteral("box:检测更新|检测到软件新版本5.0.0.1，是否要升级?"));
    // The download runs under its progress dialog: 2201 reaches the other listeners once the
    // dialog has closed, after the download's end
    const QString done = host->waitLine(QStringLiteral("box:在线升级|"));
    ASSERT_FALSE(done.isEmpty()) << qPrintable(host->lines().join('\n'));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !host->lines().filter(QStringLiteral("msg:2201")).isEmpty(); }, 10000));
    const QString path = done.section(QStringLiteral("："), 1);
    EXPECT_TRUE(path.startsWith(dirs.cache + QStringLiteral("/Zorvane Vox/update-"))) << qPrintable(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(file.readAll(), installer);
    EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & 0x0077, QFileDevice::Permissions()) << "0700";
    EXPECT_FALSE(host->waitLine(QStringLiteral("下载地址不是 https")).isEmpty()) << "plain http is unverified";
}
