// PageHost's questions in the editing position, on the real engine in this process: the password
// dialog against a 127.0.0.1 server that wants Basic credentials, the permission question of a
// page that asks to notify, the question of a page that registers a link handler, and the prompt
// after the page's render process was killed. Each is answered with keys and clicks on the dialog
// itself; in the play position the same events end without a dialog.
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPointer>
#include <QSharedMemory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>

#include "apps/pagehost/pagehost.h"
#include "pagehostfixture.h"
#include "apps/pagehost/tabwidget.h"
#include "apps/pagehost/webpage.h"
#include "apps/pagehost/webview.h"
#include "base/toolkit/dialogs/zframedialog.h"

namespace {

// An HTTP server on 127.0.0.1: every request's path and head go to the handler, which gives the
// status line's code, the extra head lines and the HTML body.
class LocalWebServer : public QTcpServer
{
public:
    struct Answer
    {
        int code = 200;
        QByteArray head;
        QByteArray body;
    };
    using Handler = std::function<Answer(const QByteArray &path, const QByteArray &head)>;

    explicit LocalWebServer(Handler handler) : m_handler(std::move(handler))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    const int end = request->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = request->left(end);
                    const QByteArray path = head.split(' ').value(1);
                    paths << path;
                    const Answer answer = m_handler(path, head);
                    const QByteArray reason = answer.code == 200 ? "OK" : "Unauthorized";
                    socket->write("HTTP/1.1 " + QByteArray::number(answer.code) + ' ' + reason + "\r\n" + answer.head
                                  + "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
    bool served(const QByteArray &prefix) const
    {
        for (const QByteArray &path : paths)
            if (path.startsWith(prefix))
                return true;
        return false;
    }

    QList<QByteArray> paths;

private:
    Handler m_handler;
};

QByteArray page(const QByteArray &title, const QByteArray &script = QByteArray())
{
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + title + "<script>" + script
           + "</script></body></html>";
}

// A server's answers that let in only the Basic credentials ("user:password") in the head line of
// that name (lower case), and otherwise ask with the code and the challenge line.
LocalWebServer::Handler basicAuthentication(const QByteArray &header, const QByteArray &credentials, int code,
                                            const QByteArray &challenge, const QByteArray &inTitle,
                                            const QByteArray &outTitle)
{
    const QByteArray expected = "Basic " + credentials.toBase64();
    return [=](const QByteArray &, const QByteArray &head) {
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == header && line.mid(colon + 1).trimmed() == expected)
                return LocalWebServer::Answer{200, QByteArray(), page(inTitle)};
        }
        return LocalWebServer::Answer{code, challenge + "\r\n", page(outTitle)};
    };
}

// What one dialog showed: the frame's title and the texts of its labels.
struct Seen
{
    QString title;
    QStringList texts;
    bool shown = false;
};

// Waits for the next modal frame dialog, keeps its texts and hands it to the answer, which
// types and clicks on it. The wait ends with the owner at the latest.
std::shared_ptr<Seen> answerNext(QObject *owner, const std::function<void(ZFrameDialog *)> &answer)
{
    auto seen = std::make_shared<Seen>();
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame && modal)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame || !frame->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        seen->title = frame->windowTitle();
        for (QLabel *label : frame->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                seen->texts << label->text();
        answer(frame);
    });
    timer->start(20);
    QTimer::singleShot(60000, timer, &QObject::deleteLater);
    return seen;
}

void clickButton(ZFrameDialog *frame, ZFrameDialog::StandardButton which)
{
    QAbstractButton *button = frame->button(which);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Types into the dialog's line edit of that name.
void typeInto(ZFrameDialog *frame, const char *name, const QString &text)
{
    auto *edit = frame->findChild<QLineEdit *>(QLatin1String(name));
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    QTest::keyClicks(edit, text);
}

class PageHostDialogs : public ::testing::Test
{
protected:
    // A dialog that nobody answers within 15 s is closed, and counted: a test that meets a
    // question it did not expect fails instead of waiting for good.
    void SetUp() override
    {
        m_guard = std::make_unique<QTimer>();
        m_answers = std::make_unique<QObject>();
        QObject::connect(m_guard.get(), &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal != m_lastModal) {
                m_lastModal = modal;
                m_since.start();
            } else if (modal && m_since.elapsed() > 15000) {
                ++strayDialogs;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_guard->start(100);
    }
    // A window on its own segment with one tab of the page, in the editing position or not.
    void open(const QString &url, bool editing)
    {
        BrowserParams params;
        params.urls = QStringList{url};
        params.url = url;
        params.pageSize = QSize(320, 180);
        params.key = QUuid::createUuid().toString();
        window = std::make_unique<PageHost>(params);
        window->show();
        window->setSettingVisible(editing);
        ASSERT_EQ(WebPage::operatorPresent(), editing);
    }
    ZWebView_Qt *view() const { return dynamic_cast<ZWebView_Qt *>(window->tabWidget()->currentWebView()); }
    bool titleBecomes(const QString &title, int timeoutMs = 30000)
    {
        return zvtest::waitUntil([&] { return window->pageTitle() == title; }, timeoutMs);
    }
    void TearDown() override
    {
        EXPECT_EQ(strayDialogs, 0) << "a dialog stayed unanswered";
        m_answers.reset();
        window.reset();
        m_guard.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LocalPages pages;
    std::unique_ptr<PageHost> window;
    int strayDialogs = 0;

    // Answers the next dialog of this test.
    std::shared_ptr<Seen> answerNext(const std::function<void(ZFrameDialog *)> &answer)
    {
        return ::answerNext(m_answers.get(), answer);
    }

private:
    std::unique_ptr<QTimer> m_guard;
    std::unique_ptr<QObject> m_answers;
    QPointer<QWidget> m_lastModal;
    QElapsedTimer m_since;
};

} // namespace

// Takes the addresses handed to the system's handler of a scheme.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void take(const QUrl &url) { urls << url; }
    QList<QUrl> urls;
};

TEST_F(PageHostDialogs, ThePasswordDialogTakesTypedCredentialsOrACancel)
{
    LocalWebServer server(basicAuthentication("authorization", "stage:l1ght", 401, "WWW-Authenticate: Basic realm=\"lights\"",
                                              "granted", "denied"));
    ASSERT_TRUE(server.isListening());

    // Cancel: the server's refusal stays
    auto cancelled = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::Cancel); });
    open(server.url(QStringLiteral("/first")), true);
    ASSERT_TRUE(titleBecomes(QStringLiteral("denied"))) << window->pageTitle().toStdString();
    ASSERT_TRUE(cancelled->shown) << "no password dialog in the editing position";
    EXPECT_EQ(cancelled->title, QStringLiteral("要求身份验证"));
    EXPECT_TRUE(cancelled->texts.contains(QStringLiteral("在%1输入lights的用户名和密码").arg(server.url(QStringLiteral("/first")))))
        << cancelled->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cancelled->texts.contains(QStringLiteral("用户名：")));

    // Typed user name and password, confirmed: the server sees them and lets the page in
    auto typed = answerNext([](ZFrameDialog *frame) {
        typeInto(frame, "m_userNameLineEdit", QStringLiteral("stage"));
        typeInto(frame, "m_passwordLineEdit", QStringLiteral("l1ght"));
        EXPECT_EQ(frame->findChild<QLineEdit *>(QStringLiteral("m_passwordLineEdit"))->echoMode(), QLineEdit::Password);
        clickButton(frame, ZFrameDialog::Ok);
    });
    view()->setUrl(server.url(QStringLiteral("/second")));
    ASSERT_TRUE(titleBecomes(QStringLiteral("granted"))) << window->pageTitle().toStdString();
    EXPECT_TRUE(typed->shown);
}

// The engine goes through a proxy on 127.0.0.1 that wants a password: the page's own host is
// never looked up, the proxy answers for it.
TEST_F(PageHostDialogs, TheProxyPasswordDialogTakesTypedCredentials)
{
    LocalWebServer proxy(basicAuthentication("proxy-authorization", "crew:cue9", 407, "Proxy-Authenticate: Basic realm=\"gate\"",
                                             "through", "held"));
    ASSERT_TRUE(proxy.isListening());
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    auto typed = answerNext([](ZFrameDialog *frame) {
        typeInto(frame, "m_userNameLineEdit", QStringLiteral("crew"));
        typeInto(frame, "m_passwordLineEdit", QStringLiteral("cue9"));
        clickButton(frame, ZFrameDialog::Ok);
    });
    // The engine takes a changed proxy with its next request: until then the page's host is not
    // found, and the page is asked for again
    const QString url = QStringLiteral("http://stage.invalid/show");
    open(url, true);
    QElapsedTimer asked;
    asked.start();
    const bool through = zvtest::waitUntil(
        [&] {
            if (window->pageTitle() == QStringLiteral("through"))
                return true;
            if (!typed->shown && !proxy.served(url.toLatin1()) && asked.elapsed() > 1000) {
                view()->setUrl(url);
                asked.restart();
            }
            return false;
        },
        30000);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    ASSERT_TRUE(through) << window->pageTitle().toStdString();
    ASSERT_TRUE(typed->shown);
    EXPECT_EQ(typed->title, QStringLiteral("要求代理身份验证"));
    EXPECT_TRUE(typed->texts.contains(QStringLiteral("使用以下参数连接到代理\"127.0.0.1\"：")))
        << typed->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(proxy.served("http://stage.invalid/show")) << "the request went through the proxy";
}

TEST_F(PageHostDialogs, APagesNotificationRequestIsAskedAndAnswered)
{
    // The page writes the answer it got into its title
    const auto asking = [](const QByteArray &path, const QByteArray &) {
        return LocalWebServer::Answer{
            200, QByteArray(),
            page("asking", "Notification.requestPermission().then(function(r){document.title='" + path.mid(1) + ":' + r;});")};
    };
    LocalWebServer server(asking);
    ASSERT_TRUE(server.isListening());

    auto refused = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::No); });
    open(server.url(QStringLiteral("/no")), true);
    ASSERT_TRUE(titleBecomes(QStringLiteral("no:denied"))) << window->pageTitle().toStdString();
    ASSERT_TRUE(refused->shown);
    EXPECT_EQ(refused->title, QStringLiteral("许可请求"));
    EXPECT_TRUE(refused->texts.contains(QStringLiteral("允许127.0.0.1使用通知吗？"))) << refused->texts.join(QLatin1Char('|')).toStdString();

    // Another origin (the port differs), granted
    LocalWebServer other(asking);
    auto granted = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::Yes); });
    view()->setUrl(other.url(QStringLiteral("/yes")));
    ASSERT_TRUE(titleBecomes(QStringLiteral("yes:granted"))) << window->pageTitle().toStdString();
    EXPECT_TRUE(granted->shown);
}

TEST_F(PageHostDialogs, ALinkHandlerIsRegisteredOnlyWhenTheOperatorAllowsIt)
{
    LocalWebServer server([](const QByteArray &path, const QByteArray &) {
        if (path.startsWith("/handled"))
            return LocalWebServer::Answer{200, QByteArray(), page("handled")};
        // /register/<scheme>: registers the scheme's handler on this origin; the whole page is a
        // link of that scheme
        const QByteArray scheme = path.mid(10);
        return LocalWebServer::Answer{
            200, QByteArray(),
            "<!DOCTYPE html><html><head><title>registering</title><style>html,body{margin:0;height:100%}a{display:block;"
            "width:100%;height:100%}</style></head><body><a href=\"" + scheme + ":cue\">cue</a><script>"
            "navigator.registerProtocolHandler('" + scheme + "', location.origin + '/handled?u=%s', 'Cues');"
            "setTimeout(function(){document.title='registered';}, 10);</script></body></html>"};
    });
    ASSERT_TRUE(server.isListening());
    // Links the page does not handle leave for the system's handler: caught here
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("web+zvno"), &catcher, "take");
    QDesktopServices::setUrlHandler(QStringLiteral("web+zvyes"), &catcher, "take");
    // A click on the page: its link
    const auto clickPage = [&] {
        QWidget *surface = view()->engineView()->focusProxy();
        ASSERT_NE(surface, nullptr);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    };

    auto refused = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::No); });
    open(server.url(QStringLiteral("/register/web+zvno")), true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return refused->shown; }, 30000)) << "no question for the handler";
    EXPECT_EQ(refused->title, QStringLiteral("许可请求"));
    EXPECT_TRUE(refused->texts.contains(QStringLiteral("允许127.0.0.1打开所有web+zvno链接？")))
        << refused->texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(titleBecomes(QStringLiteral("registered")));
    clickPage();
    ASSERT_TRUE(zvtest::waitUntil([&] { return !catcher.urls.isEmpty(); }, 30000))
        << "a refused handler: the link goes to the system";
    EXPECT_EQ(catcher.urls.value(0), QUrl(QStringLiteral("web+zvno:cue")));
    EXPECT_FALSE(server.served("/handled"));

    auto allowed = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::Yes); });
    view()->setUrl(server.url(QStringLiteral("/register/web+zvyes")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return allowed->shown; }, 30000));
    ASSERT_TRUE(titleBecomes(QStringLiteral("registered")));
    clickPage();
    ASSERT_TRUE(titleBecomes(QStringLiteral("handled"))) << "an allowed handler opens the link on its page";
    EXPECT_TRUE(server.served("/handled?u=web%2Bzvyes%3Acue")) << server.paths.last().constData();
    EXPECT_EQ(catcher.urls.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("web+zvno"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("web+zvyes"));
}

// The render process of the page killed: in the editing position the prompt names the end and the
// code and reloads on Yes only; in the play position the page comes back at once, but not twice
// within 10 s.
TEST_F(PageHostDialogs, AKilledRenderProcessIsReportedAndReloadedAsTheOperatorChooses)
{
    const QString url = pages.page(QStringLiteral("stage.html"), QStringLiteral("#102030"), QStringLiteral("Stage"));
    open(url, true);
    ASSERT_TRUE(titleBecomes(QStringLiteral("Stage")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return view()->page()->renderProcessPid() > 0; }, 30000));

    const auto killRenderer = [&]() -> qint64 {
        const qint64 pid = view()->page()->renderProcessPid();
        EXPECT_GT(pid, 0);
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        return pid;
    };
    // A reload after the end starts a new render process; it is taken once the page has loaded
    // in it (a renderer killed while loading is replaced by the load itself)
    int loaded = 0;
    QObject::connect(view()->engineView(), &QWebEngineView::loadFinished, window.get(), [&](bool ok) { loaded += ok ? 1 : 0; });
    const auto newRenderer = [&](qint64 previous, int before) -> qint64 {
        qint64 pid = 0;
        zvtest::waitUntil(
            [&] {
                pid = view()->page()->renderProcessPid();
                return pid > 0 && pid != previous && loaded > before;
            },
            30000);
        return pid > 0 && pid != previous && loaded > before ? pid : 0;
    };
    const auto noRenderer = [&](qint64 killed) {
        const qint64 pid = view()->page()->renderProcessPid();
        return pid == 0 || pid == killed;
    };

    // No: the page stays without its renderer
    auto declined = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::No); });
    const qint64 first = killRenderer();
    ASSERT_TRUE(zvtest::waitUntil([&] { return declined->shown; }, 30000)) << "no prompt after the renderer was killed";
    EXPECT_EQ(declined->title, QStringLiteral("渲染过程被杀死"));
    EXPECT_TRUE(declined->texts.contains(QStringLiteral("使用代码退出渲染过程：9\n你想重新加载页面吗？")))
        << declined->texts.join(QLatin1Char('|')).toStdString();
    QTest::qWait(1500);
    EXPECT_TRUE(noRenderer(first)) << "No reloads nothing";

    // Yes: a new renderer loads the page again
    int before = loaded;
    view()->reload();
    const qint64 second = newRenderer(first, before);
    ASSERT_GT(second, 0);
    ASSERT_TRUE(titleBecomes(QStringLiteral("Stage")));
    auto accepted = answerNext([](ZFrameDialog *frame) { clickButton(frame, ZFrameDialog::Yes); });
    before = loaded;
    killRenderer();
    ASSERT_TRUE(zvtest::waitUntil([&] { return accepted->shown; }, 30000));
    const qint64 third = newRenderer(second, before);
    ASSERT_GT(third, 0) << "Yes reloads the page";

    // The play position: back at once without a prompt, once per 10 s
    window->setSettingVisible(false);
    auto none = answerNext([](ZFrameDialog *frame) { frame->reject(); });
    before = loaded;
    killRenderer();
    const qint64 fourth = newRenderer(third, before);
    ASSERT_GT(fourth, 0) << "the play position reloads by itself";
    killRenderer();
    QTest::qWait(3000);
    EXPECT_TRUE(noRenderer(fourth)) << "a second end within 10 s is not reloaded";
    EXPECT_FALSE(none->shown) << "no prompt off screen";
}

#include "test_pagedialogs.moc"
