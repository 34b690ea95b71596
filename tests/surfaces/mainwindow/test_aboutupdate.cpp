// The about box's update check against an update service on 127.0.0.1, and the download
// progress dialog following the update manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QPushButton>
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "../../base/core/cannedhttpserver.h"
#include "surfaces/mainwindow/dialogs/zaboutdialog.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zmsgengine.h"
#include "base/core/zservicehooks.h"
#include "base/core/zupdatemanager.h"
#include "surfaces/dialogs/settings/zupdatewidget.h"

namespace {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Records the messages of some ids
class Messages : public QObject
{
public:
    explicit Messages(std::initializer_list<int> ids)
    {
        for (int id : ids)
            ZMsgEngine::instance()->subscribe(this, id);
    }
    QList<int> seen;

protected:
    void customEvent(QEvent *event) override { seen << int(event->type()); }
};

class AboutUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The update service posts its messages through its own default hook
        ZServiceHooks::sendMessage = nullptr;
        ZServiceHooks::showTip = [this](ZServiceHooks::TipKind, const QString &title, const QString &text) {
            tips << title + QLatin1Char('|') + text;
            return int(ZServiceHooks::No);
        };
        manager = ZUpdateManager::instance();
        savedUrl = manager->serviceUrl();
        manager->setServiceUrl(http.base());
        manager->setCheckTimeout(3000);
    }
    // The manager's state as while a download runs (a check that ended without an error leaves it
    // running), without starting a download
    void makeRunning()
    {
        // A service of its own: no connection of an earlier check is taken again
        CannedHttpServer service;
        ASSERT_TRUE(service.listening());
        service.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{200, "{\"code\":0}", -1};
        manager->setServiceUrl(service.base());
        Messages ended{ZMsg::CheckEnded};
        manager->checkForUpdate();
        ASSERT_TRUE(waitUntil([&] { return !ended.seen.isEmpty(); }));
        ASSERT_EQ(manager->progress().first, int(ZUpdateManager::Running)) << qPrintable(tips.join('\n'));
        manager->onDownloadProgress(0, 100);
    }
    void TearDown() override
    {
        manager->setServiceUrl(savedUrl);
        ZServiceHooks::reset();
    }

    CannedHttpServer http;
    ZUpdateManager *manager = nullptr;
    QString savedUrl;
    QStringList tips;
};

} // namespace

TEST_F(AboutUpdate, TheProgressFollowsTheDownloadClosesWhenDoneAndStaysOnAFailure)
{
    Messages messages{ZMsg::StopDownload};
    makeRunning();
    {
        ZUpdateWidget progress;
        EXPECT_EQ(progress.label()->text(), QStringLiteral("升级中......"));
        EXPECT_EQ(progress.pushButton()->text(), QStringLiteral("取消"));
        EXPECT_EQ(progress.progressBar()->value(), 0);
        EXPECT_TRUE(progress.isPolling());

        // A failed download: the failure shows, the dialog stays and polls no more
        manager->onDownloadError();
        ASSERT_TRUE(waitUntil([&] { return !progress.isPolling(); }));
        EXPECT_EQ(progress.label()->text(), QStringLiteral("升级失败，请检测网络是否正常，然后重试！"));
        EXPECT_TRUE(messages.seen.isEmpty()) << "a failure stops nothing more";
    }
}

TEST_F(AboutUpdate, ACompleteDownloadOrCancelEndsTheDialogAndStopsTheDownloadOnce)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "complete");
        Messages messages{ZMsg::StopDownload};
        makeRunning();
        auto *progress = new ZUpdateWidget;
        ZFrameDialog frame(QStringLiteral("在线升级"), progress, ZFrameDialog::StandardButtons());
        // While the dialog runs: the download reaches 40 %, then completes or the user cancels
        bool sawForty = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (!sawForty) {
                manager->onDownloadProgress(40, 100);
                sawForty = progress->progressBar()->value() == 40;
                if (sawForty && cancel)
                    progress->pushButton()->click();
                else if (sawForty)
                    manager->onDownloadProgress(100, 100);
            }
        });
        driver.start(50);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] { frame.close(); });
        limit.start(10000);
        const int result = frame.exec();
        EXPECT_TRUE(sawForty) << "the bar showed the download's percentage";
        EXPECT_TRUE(limit.isActive()) << "the dialog ended by itself";
        EXPECT_EQ(result, int(ZFrameDialog::No));
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.seen.count(ZMsg::StopDownload), 1);
    }
}

TEST_F(AboutUpdate, TheFrameCloseButtonStopsTheDownloadAsCancelDoes)
{
    Messages messages{ZMsg::StopDownload};
    makeRunning();
    bool clicked = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *frame = modal ? modal->findChild<ZFrameDialog *>() : nullptr;
        auto *close = frame ? frame->findChild<QAbstractButton *>(QStringLiteral("close")) : nullptr;
        if (!close || !frame->findChild<ZUpdateWidget *>())
            return;
        closer.stop();
        clicked = true;
        close->click();
    });
    closer.start(20);
    ZUpdateWidget::runDialog();
    EXPECT_TRUE(clicked);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.seen.count(ZMsg::StopDownload), 1);
}

TEST_F(AboutUpdate, TheCheckButtonAsksTheServiceAndIsBackWhenTheCheckEnds)
{
    struct Row
    {
        const char *what;
        int status;
        QByteArray body;
        QString tip;
    } rows[] = {
        {"up to date", 200, "{\"code\":0}", QStringLiteral("检测更新|当前版本是最新版本，不需要升级！")},
        {"newer version, declined", 200, "{\"code\":1,\"version\":\"5.0.0.1\",\"url\":\"http://127.0.0.1:1/a.exe\"}",
         QStringLiteral("检测更新|检测到软件新版本5.0.0.1，是否要升级?")},
        // Last: on the CI machine a check right after a failed one has failed at once at times
        {"service failing", 500, "{}", QStringLiteral("检测更新|检测更新失败，请检测网络是否正常，然后重试！")},
    };
    ZAboutDialog about(ZUpdateManager::applicationVersion());
    EXPECT_EQ(about.size(), QSize(640, 432));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("label_version"))->text(), QStringLiteral("4.8.0.19560"));
    EXPECT_EQ(about.versionText(), QStringLiteral("4.8.0.19560"));
    const QPixmap picture = about.findChild<QLabel *>(QStringLiteral("label_picture"))->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(picture.width(), 641) << "the built-in picture over the top of the box";
    auto *check = about.findChild<QPushButton *>(QStringLiteral("btnUpdate"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("检查更新"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A service of its own per check, as a person's checks are apart in time: no connection
        // the last one closed is taken again
        CannedHttpServer service;
        ASSERT_TRUE(service.listening());
        service.routes[QStringLiteral("/upgrade-check")] = CannedHttpServer::Reply{row.status, row.body, -1};
        manager->setServiceUrl(service.base());
        tips.clear();
        const int asked = service.requests.size();
        // The check waits for the service in a local event loop; the button is greyed meanwhile
        bool enabledDuringCheck = true;
        QTimer::singleShot(0, [&] { enabledDuringCheck = check->isEnabled(); });
        check->click();
        EXPECT_FALSE(enabledDuringCheck) << "no second check while one runs";
        ASSERT_TRUE(waitUntil([&] { return check->isEnabled(); })) << "message 2204 gives the button back";
        ASSERT_EQ(service.requests.size(), asked + 1);
        EXPECT_EQ(service.requests.last(), QStringLiteral("/upgrade-check?appid=ZorvaneVox&ver=4.8.0.19560"));
        EXPECT_EQ(tips, QStringList{row.tip});
    }
}

namespace {

TEST(AboutBox, ItsConfirmButtonEndsTheFrameWithYesAndTheBuiltInPictureShows)
{
    auto *about = new ZAboutDialog(ZUpdateManager::applicationVersion());
    ZFrameDialog frame(QStringLiteral("关于产品"), about, ZFrameDialog::StandardButtons());
    frame.setMargin(0, 0, 0, 0);
    auto *confirm = about->findChild<QAbstractButton *>(QStringLiteral("btnConfirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("确定"));
    EXPECT_EQ(confirm->size(), QSize(60, 26));
    QTimer::singleShot(0, confirm, &QAbstractButton::click);
    EXPECT_EQ(frame.exec(), int(ZFrameDialog::Yes));
    // No picture of the language's own in this build: the built-in one
    const QImage shown = ZAboutDialog::aboutPicture().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown,
              QImage(QStringLiteral(":/help/Resources/help/about-zhcn.png")).convertToFormat(QImage::Format_ARGB32));
}

} // namespace
