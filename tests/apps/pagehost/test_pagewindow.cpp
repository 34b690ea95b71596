// PageHost's window, tabs and address bar in this process, on the real engine.
#include "apps/pagehost/pagehost.h"
#include "pagehostfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QLineEdit>
#include <QMenu>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTabBar>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "apps/pagehost/tabwidget.h"
#include "apps/pagehost/urllineedit.h"
#include "apps/pagehost/webpage.h"
#include "apps/pagehost/webview.h"
#include "kinds/bridge/zsegmentfields.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {
// A window of the test's own segment; the reader's view of the segment beside it.
class PageWindow : public ::testing::Test
{
protected:
    BrowserParams record(const QStringList &urls, const QString &url, const QSize &size = QSize(320, 180))
    {
        BrowserParams params;
        params.urls = urls;
        params.url = url;
        params.pageSize = size;
        params.key = QUuid::createUuid().toString();
        return params;
    }
    void open(const BrowserParams &params)
    {
        window = std::make_unique<PageHost>(params);
        window->show();
        reader = std::make_unique<QSharedMemory>(params.key);
        ASSERT_TRUE(reader->attach()) << reader->errorString().toStdString();
    }
    uchar *buffer(int index) const { return static_cast<uchar *>(reader->data()) + index * PageHost::BufferBytes; }
    int field(int index, int offset) const { return zsegmentfields::readInt(buffer(index) + offset); }
    QRgb pixel(int index, int x, int y) const
    {
        return pixelAt(buffer(index) + PageHost::HeaderBytes, field(index, 4) * 4, x, y);
    }
    // Closes the next message box that opens, and says whether one did.
    std::shared_ptr<bool> closeNextBox()
    {
        auto seen = std::make_shared<bool>(false);
        auto *timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, seen] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                *seen = true;
                modal->close();
                timer->deleteLater();
            }
        });
        timer->start(50);
        QTimer::singleShot(10000, timer, &QObject::deleteLater);
        return seen;
    }
    void TearDown() override
    {
        window.reset();
        reader.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LocalPages pages;
    std::unique_ptr<PageHost> window;
    std::unique_ptr<QSharedMemory> reader;
};
} // namespace

// A record collected before the engine has started loading its tabs (a busy machine, a
// background tab) keeps every address it was opened with
TEST_F(PageWindow, ARecordCollectedBeforeThePagesLoadKeepsTheirAddresses)
{
    const QString green = pages.page(QStringLiteral("green.html"), QStringLiteral("#00ff00"), QStringLiteral("Green"));
    const QString blue = pages.page(QStringLiteral("blue.html"), QStringLiteral("#0000ff"), QStringLiteral("Blue"));
    open(record({green, blue}, blue));
    const BrowserParams collected = window->collectParams();
    EXPECT_EQ(collected.urls, (QStringList{green, blue}));
    EXPECT_EQ(collected.url, blue);
}

TEST_F(PageWindow, AppliesAndCollectsARecordAndRendersTheCurrentPageIntoTheSegment)
{
    const QString green = pages.page(QStringLiteral("green.html"), QStringLiteral("#00ff00"), QStringLiteral("Green"));
    const QString blue = pages.page(QStringLiteral("blue.html"), QStringLiteral("#0000ff"), QStringLiteral("Blue"));
    open(record({green, blue}, green));
    TabWidget *tabs = window->tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0) << "the tab of the record's current page";
    EXPECT_EQ(window->sizeChoice()->currentText(), QStringLiteral("320*180"));
    EXPECT_EQ(window->sizeChoice()->count(), 25);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PageHost"));
    for (const char *picture : {"btn_houtui", "btn_qianjin", "btn_shuaxin2", "btn_close", "btn_zuidahua", "btn_huanyuan",
                                "btn_cachu"})
        EXPECT_FALSE(QImage(QStringLiteral(":/PageHost/Resources/%1_dis_nor_hot_pre.png").arg(QLatin1String(picture))).isNull())
            << picture << ": the window's buttons have their pictures";
    EXPECT_EQ(window->pos(), QPoint(PageHost::HiddenPosition, PageHost::HiddenPosition)) << "hidden: off screen";
    EXPECT_TRUE(window->isVisible()) << "shown off screen, so the engine draws";

    // The current page's pixels reach the buffers as the reader takes them.
    const bool shown = zvtest::waitUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                reader->lock();
                const bool fresh = buffer(i)[0] == 0;
                reader->unlock();
                if (fresh && field(i, 4) == 320 && field(i, 8) == 180 && pixel(i, 160, 90) == 0xff00ff00u)
                    return true;
                reader->lock();
                buffer(i)[0] = 1;
                reader->unlock();
            }
            return false;
        },
        30000);
    EXPECT_TRUE(shown) << "no green frame in the segment";
    EXPECT_EQ(buffer(0)[1], 1) << "whole frames";
    EXPECT_EQ(buffer(0)[2], 0) << "copied by the reader";

    ASSERT_TRUE(zvtest::waitUntil([&] { return window->pageTitle() == QStringLiteral("Green"); }, 30000));
    const BrowserParams collected = window->collectParams();
    EXPECT_EQ(collected.urls, (QStringList{green, blue}));
    EXPECT_EQ(collected.url, green);
    EXPECT_EQ(collected.pageSize, QSize(320, 180));
    EXPECT_EQ(collected.windowRect, QRect(0, 0, 960, 570));
    EXPECT_TRUE(collected.hidden);
    EXPECT_EQ(collected.key, QStringLiteral("default"));

    // A record whose current page is missing leaves the last tab current.
    BrowserParams other = record({green, blue}, QStringLiteral("about:nothing"));
    other.key = QStringLiteral("ignored");
    window->applyParams(other);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(PageWindow, ThePageSizeChoiceTakesPositiveSizesUpToTheSegmentsCapacity)
{
    open(record({}, QString()));
    QComboBox *sizes = window->sizeChoice();
    sizes->setCurrentText(QStringLiteral("1280*720"));
    EXPECT_EQ(window->pageSize(), QSize(1280, 720));
    EXPECT_EQ(field(window->currentBuffer(), 4), 1280) << "a whole frame of the new size";
    EXPECT_EQ(field(window->currentBuffer(), 8), 720);
    for (const char *ignored : {"0*100", "100*", "100", "-5*20"}) {
        sizes->setCurrentText(QLatin1String(ignored));
        EXPECT_EQ(window->pageSize(), QSize(1280, 720)) << ignored;
    }
    for (const char *tooLarge : {"7681*100", "100*4321"}) {
        const auto boxShown = closeNextBox();
        sizes->setCurrentText(QLatin1String(tooLarge));
        EXPECT_TRUE(*boxShown) << tooLarge << ": the box says the limit";
        EXPECT_EQ(window->pageSize(), QSize(1280, 720)) << tooLarge;
        EXPECT_EQ(sizes->currentText(), QLatin1String(tooLarge)) << "the text typed stays";
    }
}

TEST_F(PageWindow, FramesAlternateByTheTakenFlagsAndPartialFramesMerge)
{
    // No tabs: no frame clock, frames carry headers only.
    open(record({}, QString(), QSize(64, 32)));
    EXPECT_EQ(window->tabWidget()->count(), 0);
    EXPECT_EQ(buffer(0)[0], 0) << "the first frame in buffer 0";
    EXPECT_EQ(buffer(1)[0], 1) << "buffer 1 counts as taken";
    EXPECT_EQ(window->currentBuffer(), 0);
    EXPECT_TRUE(window->isMuted()) << "no view: muted";
    EXPECT_TRUE(window->pageTitle().isEmpty());

    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(0xffff0000u);
    window->writePartialImage(0, 0, red);
    EXPECT_EQ(window->currentBuffer(), 1) << "the other buffer was taken";
    window->writePartialImage(20, 0, red);
    EXPECT_EQ(window->currentBuffer(), 1) << "buffer 0 not taken yet: the same buffer again";
    EXPECT_EQ(buffer(1)[1], 0) << "a partial frame";
    EXPECT_EQ(QRect(field(1, 12), field(1, 16), field(1, 20), field(1, 24)), QRect(0, 0, 30, 10));
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(pixel(1, x, 5), x >= 10 && x < 20 ? 0u : 0xffff0000u) << "column " << x;

    // The reader takes buffer 0: the next whole frame goes there, then stays while 1 is untaken.
    buffer(0)[0] = 1;
    window->writeWholeImage();
    EXPECT_EQ(window->currentBuffer(), 0);
    EXPECT_EQ(buffer(0)[0], 0);
    EXPECT_EQ(QRect(field(0, 12), field(0, 16), field(0, 20), field(0, 24)), QRect(0, 0, 64, 32));
    window->writePartialImage(60, 30, red);
    EXPECT_EQ(window->currentBuffer(), 0);
    EXPECT_EQ(buffer(0)[1], 1) << "a partial frame into an untaken whole one keeps it whole";
    EXPECT_EQ(QRect(field(0, 12), field(0, 16), field(0, 20), field(0, 24)), QRect(0, 0, 64, 32));
    EXPECT_EQ(pixel(0, 63, 31), 0xffff0000u) << "cut at the page's edges";
}

TEST_F(PageWindow, PlayAndSettingsPositions)
{
    open(record({}, QString()));
    window->setSettingVisible(true);
    EXPECT_NE(window->pos(), QPoint(PageHost::HiddenPosition, PageHost::HiddenPosition));
    const QRect screen = QApplication::desktop()->availableGeometry(0);
    EXPECT_LE(qAbs(window->geometry().center().x() - screen.center().x()), 1);
    window->setSettingVisible(false);
    EXPECT_EQ(window->pos(), QPoint(PageHost::HiddenPosition, PageHost::HiddenPosition));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PageWindow, TheTabContainerKeepsATabAndReportsOnlyTheCurrentView)
{
    const QString page = pages.page(QStringLiteral("white.html"), QStringLiteral("#ffffff"), QStringLiteral("Quiet"));
    open(record({page}, page));
    TabWidget *tabs = window->tabWidget();
    EXPECT_FALSE(tabs->tabsClosable()) << "a single tab has no close button";
    std::unique_ptr<QMenu> single(tabs->buildContextMenu(tabs->tabBar()->tabRect(0).center()));
    QStringList texts;
    for (QAction *action : single->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("添加新标签页(&T)"), QStringLiteral("克隆标签页"), QStringLiteral("重新加载"),
                                  QStringLiteral("重新加载所有标签页")}));

    tabs->closeTab(0);
    ASSERT_EQ(tabs->count(), 1) << "closing the only tab opens a new one";
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("新建标签"));

    tabs->createTab();
    tabs->createTab();
    tabs->createTab();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_TRUE(tabs->tabsClosable());
    std::unique_ptr<QMenu> many(tabs->buildContextMenu(tabs->tabBar()->tabRect(2).center()));
    QAction *closeOthers = nullptr;
    for (QAction *action : many->actions())
        if (action->text() == QStringLiteral("关闭其他标签页(&O)"))
            closeOthers = action;
    ASSERT_NE(closeOthers, nullptr);
    WebView *kept = tabs->webView(2);
    closeOthers->trigger();
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->webView(0), kept);

    tabs->createTab();
    tabs->setCurrentIndex(1);
    tabs->nextTab();
    EXPECT_EQ(tabs->currentIndex(), 0) << "from the last to the first";
    tabs->previousTab();
    EXPECT_EQ(tabs->currentIndex(), 1) << "from the first to the last";

    QSignalSpy titles(tabs, &TabWidget::titleChanged);
    tabs->setViewTitle(tabs->webView(0), QStringLiteral("Behind"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Behind"));
    EXPECT_EQ(tabs->tabToolTip(0), QStringLiteral("Behind"));
    EXPECT_EQ(titles.count(), 0) << "a background tab's title is no signal";
    tabs->setViewTitle(tabs->webView(1), QStringLiteral("Front"));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_FALSE(tabs->webView(0)->isActionEnabled(4));
    EXPECT_FALSE(tabs->webView(0)->isActionEnabled(-1));

    // Switching tabs mutes the page left and gives the new one the window's mute state.
    window->setMuted(false);
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(tabs->webView(1)->isMuted());
    EXPECT_FALSE(tabs->webView(0)->isMuted());
    window->setMuted(true);
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(tabs->webView(1)->isMuted()) << "a muted, unused page stays muted on a tab switch";
}

TEST_F(PageWindow, TheAddressBarFollowsTheCurrentTab)
{
    EXPECT_EQ(UrlLineEdit::tintWidth(301, 50), 150);
    EXPECT_EQ(UrlLineEdit::tintWidth(300, 100), 300);
    const QString page = pages.page(QStringLiteral("plain.html"), QStringLiteral("#ffffff"), QStringLiteral("Plain"));
    open(record({page}, page));
    UrlLineEdit *bar = window->urlEdit();
    QLineEdit *edit = bar->lineEdit();
    ASSERT_TRUE(zvtest::waitUntil([&] { return edit->text() == page; }, 30000)) << edit->text().toStdString();
    EXPECT_EQ(bar->hintLabel()->text(), QStringLiteral("按Enter键结束输入"));
    EXPECT_EQ(bar->clearButton()->toolTip(), QStringLiteral("清除"));
    bar->clearButton()->click();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(window->currentUrl(), page) << "clearing changes no page";
    // Keys given to the field reach its inner edit; Ctrl+A is taken there, not as a shortcut.
    QTest::keyClicks(bar, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    QTest::keyClick(bar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bar, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));

    QMetaObject::invokeMethod(bar, "webViewUrlChanged", Q_ARG(QUrl, QUrl(QStringLiteral("http://user:secret@127.0.0.1:9/a"))));
    EXPECT_EQ(edit->text(), QStringLiteral("http://user@127.0.0.1:9/a")) << "no password shown";

    // In the focused field a page's own address does not overwrite one being typed, and while
    // nothing is typed it comes selected: the next keys replace it.
    // (A page whose load ends late takes the focus as it is shown, and the X server may not make
    // the window active at once: the window is made Qt's active one and the field asks again.)
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            if (bar->hasFocus())
                return true;
            window->activateWindow();
            QApplication::setActiveWindow(window->window());
            bar->setFocus(Qt::OtherFocusReason);
            return bar->hasFocus();
        },
        10000))
        << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << ", active window " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    QMetaObject::invokeMethod(bar, "webViewUrlChanged", Q_ARG(QUrl, QUrl(QStringLiteral("about:blank"))));
    QTest::keyClicks(bar, QStringLiteral("typed"));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    QMetaObject::invokeMethod(bar, "webViewUrlChanged", Q_ARG(QUrl, QUrl(QStringLiteral("about:blank"))));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));

    // Typed text and Enter load the page in the current view.
    const QString other = pages.page(QStringLiteral("other.html"), QStringLiteral("#ffffff"), QStringLiteral("Other"));
    edit->setText(other);
    QMetaObject::invokeMethod(edit, "returnPressed");
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->pageTitle() == QStringLiteral("Other"); }, 30000));
    EXPECT_TRUE(window->completerList().contains(other));
    // The title can come before the load's end: the bar's progress reaches 100 with the end
    EXPECT_TRUE(zvtest::waitUntil([&] { return bar->progress() == 100; }, 30000)) << bar->progress();
}

TEST(PageRequests, TheTextsOfThePasswordAndPermissionQuestions)
{
    EXPECT_EQ(WebPage::proxyText(QStringLiteral("proxy<1>")), QStringLiteral("使用以下参数连接到代理\"proxy&lt;1&gt;\"："));
    EXPECT_EQ(WebPage::authenticationText(QStringLiteral("a <zone>"), QUrl(QStringLiteral("http://127.0.0.1:8/x"))),
              QStringLiteral("在http://127.0.0.1:8/x输入a <zone>的用户名和密码"))
        << "the realm as the server gave it";
    EXPECT_EQ(WebPage::protocolHandlerText(QUrl(QStringLiteral("http://127.0.0.1:8/")), QStringLiteral("mailto")),
              QStringLiteral("允许127.0.0.1打开所有mailto链接？"));
}

// A server on 127.0.0.1 that asks every request for a password.
class AskingServer : public QTcpServer
{
public:
    AskingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    const QByteArray body = "<html><head><title>denied</title></head><body>no</body></html>";
                    socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"zone\"\r\n"
                                  "Content-Type: text/html\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int requests = 0;
};

TEST_F(PageWindow, AnAuthenticationRequestInThePlayPositionIsRefusedWithoutADialog)
{
    AskingServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/page").arg(server.serverPort());
    bool dialogSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogSeen = true;
            modal->close();
        }
    });
    watch.start(20);
    open(record({url}, url));
    EXPECT_FALSE(WebPage::operatorPresent());
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->pageTitle() == QStringLiteral("denied"); }, 30000))
        << "the refused request leaves the server's answer: " << window->pageTitle().toStdString();
    EXPECT_FALSE(dialogSeen) << "nobody sees a dialog off screen";
    EXPECT_GE(server.requests, 1);
}

// The snapshot of a finished load is the page as the engine painted it: with the engine's painting
// held back past the load (a busy machine), the snapshot waits for the first paint of the page.
TEST_F(PageWindow, TheSnapshotOfALoadWaitsForTheEnginesFirstPaint)
{
    const QString red = pages.page(QStringLiteral("red.html"), QStringLiteral("#ff0000"), QStringLiteral("Red"));
    open(record({red}, red));
    auto *view = dynamic_cast<ZWebView_Qt *>(window->tabWidget()->currentWebView());
    ASSERT_NE(view, nullptr);
    QSignalSpy loads(view->engineView(), &QWebEngineView::loadFinished);
    QSignalSpy snapshots(window.get(), &PageHost::loadFinished);
    // Before the event loop runs nothing is painted; a hidden page is loaded but not painted
    view->page()->setVisible(false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return loads.count() > 0; }, 30000)) << "the page did not load";
    const auto colour = [&](int index) {
        const QImage image = snapshots.at(index).at(1).value<QImage>();
        return image.isNull() ? QStringLiteral("none") : QString::number(image.pixel(160, 90), 16);
    };
    // Retries for half the window's limit pass without a paint, and without a snapshot
    EXPECT_FALSE(snapshots.wait(PageHost::SnapshotLimitMs / 2))
        << "a snapshot before the engine painted, colour " << colour(0).toStdString();
    view->page()->setVisible(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return snapshots.count() > 0; }, 30000)) << "no snapshot after the paint";
    const QImage image = snapshots.last().at(1).value<QImage>();
    ASSERT_EQ(image.size(), QSize(320, 180));
    EXPECT_EQ(image.pixel(160, 90), 0xffff0000u) << "the snapshot shows the page, not the unpainted view";
    EXPECT_EQ(image.pixel(5, 5), 0xffff0000u);

    // A page of the unpainted view's own white still gets its snapshot, at the window's limit
    const QString white = pages.page(QStringLiteral("white.html"), QStringLiteral("#ffffff"), QStringLiteral("White"));
    const int taken = snapshots.count();
    window->loadUrl(QUrl(white));
    ASSERT_TRUE(zvtest::waitUntil([&] { return snapshots.count() > taken; }, 30000)) << "no snapshot of a white page";
    EXPECT_EQ(snapshots.last().at(1).value<QImage>().pixel(160, 90), 0xffffffffu);
}

namespace {

// An HTTPS server on 127.0.0.1 that asks every client for a certificate and refuses a handshake
// without one; it counts the handshakes it refused for that.
class ClientCertificateServer : public QTcpServer
{
public:
    bool prepare()
    {
        if (!dir.isValid())
            return false;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem"))});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        certificate = QSslCertificate(&certFile, QSsl::Pem);
        key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
        return !certificate.isNull() && !key.isNull() && listen(QHostAddress(QHostAddress::LocalHost), 0);
    }
    int refusedWithoutCertificate = 0;
    int encrypted = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
        connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this, [this](const QList<QSslError> &errors) {
            for (const QSslError &error : errors)
                refusedWithoutCertificate += error.error() == QSslError::NoPeerCertificate ? 1 : 0;
        });
        connect(socket, &QSslSocket::encrypted, this, [this, socket] {
            ++encrypted;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslKey key;
};

class PageClientCertificate : public PageWindow
{
};

} // namespace

// A site that requires a client certificate is sent none (nobody is asked for one): its load fails
// and is reported as any failed load is, like an address where nothing listens. The engine of this
// suite's process takes the server's self-signed certificate, so that the handshake reaches the
// certificate request (ctest runs each suite in a process of its own, before any page is made).
TEST_F(PageClientCertificate, ASiteThatRequiresOneDoesNotLoadAndSaysSoAsAnyFailedLoad)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-certificate-errors");
    ClientCertificateServer server;
    ASSERT_TRUE(server.prepare()) << "openssl made no certificate, or the server did not listen";
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 closed = probe.serverPort();
    probe.close();
    const struct
    {
        const char *what;
        QString url;
    } cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:%1/").arg(closed)},
        {"a client certificate is required", QStringLiteral("https://127.0.0.1:%1/").arg(server.serverPort())},
    };
    const QString start = pages.page(QStringLiteral("start.html"), QStringLiteral("#00ff00"), QStringLiteral("Start"));
    open(record({start}, start));
    QSignalSpy loads(window.get(), &PageHost::loadFinished);
    ASSERT_TRUE(zvtest::waitUntil([&] { return loads.count() > 0; }, 30000)) << "the start page did not load";
    ASSERT_TRUE(loads.last().at(0).toBool());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = loads.count();
        window->loadUrl(QUrl(c.url));
        ASSERT_TRUE(zvtest::waitUntil([&] { return loads.count() > before; }, 30000)) << "no end of the load";
        EXPECT_FALSE(loads.last().at(0).toBool()) << "the load was reported as a success";
        EXPECT_EQ(loads.last().at(1).value<QImage>().size(), QSize(320, 180)) << "no picture of the failed page";
    }
    EXPECT_GE(server.refusedWithoutCertificate, 1) << "the handshake never reached the certificate request";
    EXPECT_EQ(server.encrypted, 0) << "a certificate was sent";
}
