#include <gtest/gtest.h>

#include <QDataStream>
#include <QDialog>
#include <QFileInfo>
#include <QHoverEvent>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/common/inspect/qspy.h"
#include "base/common/inspect/qspybutton.h"
#include "base/common/inspect/qspyprotocol.h"
#include "base/common/inspect/qspyserver.h"
#include "widgettestutil.h"
#include "base/common/widgets/zmenu.h"

namespace qspytest {

// Collects debug lines while alive.
struct DebugLines
{
    static inline QStringList *lines = nullptr;
    QStringList collected;
    QtMessageHandler previous;
    DebugLines()
    {
        lines = &collected;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
            if (type == QtDebugMsg && lines)
                lines->append(msg);
        });
    }
    ~DebugLines()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
};

// A raw protocol client on the overlay's socket.
struct RawClient
{
    QLocalSocket socket;
    bool connect(QSpyServer &server)
    {
        const int before = server.clients().size();
        socket.connectToServer(QSpyProtocol::serverPath());
        if (!socket.waitForConnected(2000))
            return false;
        return QTest::qWaitFor([&]() { return server.clients().size() == before + 1; }, 2000);
    }
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Waits until n bytes arrived and returns them as modes.
    QList<bool> modes(int n)
    {
        if (!QTest::qWaitFor([&]() { return socket.bytesAvailable() >= n; }, 2000))
            return {};
        QList<bool> out;
        QDataStream in(&socket);
        QSpyProtocol::prepareStream(in);
        while (!in.atEnd()) {
            bool mode;
            in >> mode;
            out << mode;
        }
        return out;
    }
};

QSpyProtocol::Capture capture(QRect r, const char *a = "QPushButton", const char *b = "ok", const char *c = "Dialog")
{
    QSpyProtocol::Capture cap;
    cap.hasWidget = true;
    cap.topLeft = r.topLeft();
    cap.size = r.size();
    cap.texts[0] = QString::fromLatin1(a);
    cap.texts[1] = QString::fromLatin1(b);
    cap.texts[2] = QString::fromLatin1(c);
    return cap;
}

void clickButton(QSpyServer &server)
{
    QSpyButton *button = server.button();
    widgettest::press(button, QPoint(25, 25));
    widgettest::release(button, QPoint(25, 25));
}

bool waitForReports(int count)
{
    return QTest::qWaitFor([count]() { return QSpyServer::reportCount() >= count; }, 2000);
}

} // namespace qspytest

using qspytest::RawClient;

TEST(QSpyServer, OverlayListensOnThePerUserSocket)
{
    QSpyServer server;
    EXPECT_TRUE(server.isListening());
    EXPECT_TRUE(server.isVisible());
    EXPECT_FALSE(server.isCapturing());
    const QString path = QSpyProtocol::serverPath();
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/'))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/__QSpy__Server__")));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(server.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(server.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(server.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(server.pos(), QPoint(0, 0));
    EXPECT_EQ(server.button()->geometry(), QRect(400, 300, 50, 50));
    EXPECT_EQ(server.button()->text(), QString::fromUtf8("捕捉"));
    EXPECT_TRUE(server.button()->hasMouseTracking());
    ASSERT_EQ(server.menu()->actions().size(), 1);
    EXPECT_EQ(server.menu()->actions().at(0)->text(), QString::fromUtf8("退出"));
}

TEST(QSpyServer, ModeGoesToClientsAsItChanges)
{
    QSpyServer server;
    RawClient early;
    ASSERT_TRUE(early.connect(server));
    QApplication::processEvents();
    EXPECT_EQ(early.socket.bytesAvailable(), 0); // capture is off: nothing sent

    qspytest::clickButton(server);
    EXPECT_TRUE(server.isCapturing());
    EXPECT_EQ(server.button()->text(), QString::fromUtf8("取消"));
    EXPECT_EQ(early.modes(1), QList<bool>{true});

    RawClient late; // connects while capture is on: gets true at once
    ASSERT_TRUE(late.connect(server));
    EXPECT_EQ(late.modes(1), QList<bool>{true});

    qspytest::clickButton(server);
    EXPECT_FALSE(server.isCapturing());
    EXPECT_EQ(server.button()->text(), QString::fromUtf8("捕捉"));
    EXPECT_EQ(early.modes(1), QList<bool>{false});
    EXPECT_EQ(late.modes(1), QList<bool>{false});
}

TEST(QSpyServer, DraggingTheButtonMovesItWithoutToggling)
{
    QSpyServer server;
    QSpyButton *button = server.button();
    QSignalSpy pressed(button, &QSpyButton::pressed);
    widgettest::press(button, QPoint(10, 10));
    EXPECT_TRUE(button->state() & QSpyButton::Pressed);
    widgettest::drag(button, QPoint(40, 30));
    EXPECT_EQ(button->pos(), QPoint(430, 320));
    widgettest::release(button, QPoint(40, 30));
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_FALSE(server.isCapturing());
    EXPECT_EQ(button->state() & (QSpyButton::Pressed | QSpyButton::Dragged), 0);

    widgettest::press(button, QPoint(10, 10)); // a plain click afterwards toggles again
    widgettest::release(button, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(server.isCapturing());
}

TEST(QSpyServer, ButtonShowsItsTextOnlyOnHover)
{
    QSpyServer server;
    QSpyButton *button = server.button();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->state() & QSpyButton::Hover);
    const QImage hovered = button->grab().toImage();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->state() & QSpyButton::Hover);
    EXPECT_NE(button->grab().toImage(), hovered); // "QSpy" instead of the mode text
}

TEST(QSpyServer, ReportsAreReadAndOutlined)
{
    qspytest::DebugLines debug;
    QSpyServer server;
    RawClient client;
    ASSERT_TRUE(client.connect(server));
    qspytest::clickButton(server);

    const int start = QSpyServer::reportCount();
    // Two reports and an unknown command in one burst
    client.send(QSpyProtocol::encodeCapture(qspytest::capture({10, 10, 50, 20}))
                + QSpyProtocol::encodeCommand(QStringLiteral("hello"))
                + QSpyProtocol::encodeCapture(qspytest::capture({100, 120, 80, 40}, "QLabel", "title", "Main")));
    ASSERT_TRUE(qspytest::waitForReports(start + 3));
    EXPECT_EQ(QSpyServer::reportCount(), start + 3);
    const QSpyProtocol::Capture &last = server.lastCapture();
    EXPECT_TRUE(last.hasWidget);
    EXPECT_EQ(last.topLeft, QPoint(100, 120));
    EXPECT_EQ(last.size, QSize(80, 40));
    EXPECT_EQ(last.texts[0], QStringLiteral("QLabel"));
    EXPECT_EQ(last.texts[1], QStringLiteral("title"));
    EXPECT_EQ(last.texts[2], QStringLiteral("Main"));
    ASSERT_GE(debug.collected.size(), 3);
    EXPECT_EQ(debug.collected.at(debug.collected.size() - 3),
              QStringLiteral("%1 --- QSize(50, 20)").arg(start));
    EXPECT_EQ(debug.collected.last(), QStringLiteral("%1 --- QSize(80, 40)").arg(start + 2));

    QImage shot = server.grab().toImage();
    int red = 0;
    for (int x = 100; x < 180; ++x)
        if (shot.pixelColor(x, 120).red() > 200 && shot.pixelColor(x, 120).green() < 60)
            ++red;
    EXPECT_GT(red, 10); // dotted outline along the top edge
    EXPECT_EQ(shot.pixelColor(300, 300).alpha(), 0);

    // No widget: the outline goes
    QSpyProtocol::Capture none;
    client.send(QSpyProtocol::encodeCapture(none));
    ASSERT_TRUE(qspytest::waitForReports(start + 4));
    EXPECT_FALSE(server.lastCapture().hasWidget);
    shot = server.grab().toImage();
    EXPECT_EQ(shot.pixelColor(101, 120).alpha(), 0);
}

TEST(QSpyServer, NoOutlineWhileCaptureIsOff)
{
    QSpyServer server;
    RawClient client;
    ASSERT_TRUE(client.connect(server));
    const int start = QSpyServer::reportCount();
    client.send(QSpyProtocol::encodeCapture(qspytest::capture({10, 10, 50, 20})));
    ASSERT_TRUE(qspytest::waitForReports(start + 1));
    EXPECT_TRUE(server.lastCapture().hasWidget);
    EXPECT_EQ(server.grab().toImage().pixelColor(30, 10).alpha(), 0);
}

TEST(QSpyServer, ReportSplitAcrossDeliveriesIsReadWhole)
{
    QSpyServer server;
    RawClient client;
    ASSERT_TRUE(client.connect(server));
    const QByteArray report = QSpyProtocol::encodeCapture(qspytest::capture({1, 2, 3, 4}));
    const int start = QSpyServer::reportCount();
    for (int cut : {3, 20, int(report.size()) - 1}) {
        const int before = QSpyServer::reportCount();
        client.send(report.left(cut));
        QTest::qWait(20);
        EXPECT_EQ(QSpyServer::reportCount(), before) << cut;
        client.send(report.mid(cut));
        ASSERT_TRUE(qspytest::waitForReports(before + 1)) << cut;
        EXPECT_EQ(server.lastCapture().size, QSize(3, 4));
    }
    EXPECT_EQ(QSpyServer::reportCount(), start + 3);
}

TEST(QSpyServer, ReportedGeometryIsBoundedBeforeItIsDrawn)
{
    QSpyServer server;
    RawClient client;
    ASSERT_TRUE(client.connect(server));
    qspytest::clickButton(server);
    QSpyProtocol::Capture far = qspytest::capture({0, 0, 1, 1});
    far.topLeft = QPoint(2000000000, -2000000000);
    far.size = QSize(2000000000, -5);
    const int start = QSpyServer::reportCount();
    client.send(QSpyProtocol::encodeCapture(far));
    ASSERT_TRUE(qspytest::waitForReports(start + 1));
    EXPECT_EQ(server.lastCapture().topLeft, QPoint(1 << 24, -(1 << 24)));
    EXPECT_EQ(server.lastCapture().size, QSize(1 << 24, 0));
    server.grab(); // the outline's rectangle is computed without overflow
}

TEST(QSpyServer, OversizedTextDropsTheClient)
{
    QSpyServer server;
    RawClient client;
    ASSERT_TRUE(client.connect(server));
    QByteArray bogus;
    QDataStream out(&bogus, QIODevice::WriteOnly);
    out << quint32(0x7ffffff0); // a string length far beyond any widget description
    client.send(bogus);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return server.clients().isEmpty(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return client.socket.state() == QLocalSocket::UnconnectedState; }, 2000));
}

TEST(QSpyServer, DisconnectedClientsAreForgotten)
{
    QSpyServer server;
    RawClient a, b;
    ASSERT_TRUE(a.connect(server));
    ASSERT_TRUE(b.connect(server));
    a.socket.disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return server.clients().size() == 1; }, 2000));
    qspytest::clickButton(server);
    EXPECT_EQ(b.modes(1), QList<bool>{true});
}

TEST(QSpyServer, ExitItemClosesTheOverlay)
{
    QPointer<QSpyServer> server = new QSpyServer;
    server->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return server.isNull(); }, 2000));
}

TEST(QSpyServer, SecondOverlayCannotTakeALiveName)
{
    QSpyServer first;
    QSpyServer second;
    EXPECT_TRUE(first.isListening());
    EXPECT_FALSE(second.isListening());
    EXPECT_TRUE(second.isVisible());
    RawClient client;
    ASSERT_TRUE(client.connect(first));
}

TEST(QSpyServer, StaleSocketFileOfACrashedOverlayIsReplaced)
{
    const QString path = QSpyProtocol::serverPath();
    QLocalServer::removeServer(path);
    // A bound socket whose process is gone leaves its file behind
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    ASSERT_LT(size_t(native.size()), sizeof(addr.sun_path));
    memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    QSpyServer server;
    EXPECT_TRUE(server.isListening());
    RawClient client;
    EXPECT_TRUE(client.connect(server));
}

TEST(QSpyClient, ConnectsFollowsTheModeAndReports)
{
    QSpyServer server;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Inspected"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("Name"));
    auto *button = new QPushButton(QStringLiteral("OK"));
    button->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(label);
    layout->addWidget(button);
    dialog.resize(200, 120);
    dialog.move(50, 60);
    dialog.show();
    QApplication::processEvents();

    QSpy spy;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return spy.isConnected() && server.clients().size() == 1; }, 3000));
    EXPECT_FALSE(spy.isCapturing());

    qspytest::clickButton(server);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return spy.isCapturing(); }, 2000));
    EXPECT_TRUE(spy.watchedWidgets().contains(&dialog));
    EXPECT_TRUE(spy.watchedWidgets().contains(&server)); // every top-level widget
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_Hover));

    // The pointer over the button of the dialog
    const int start = QSpyServer::reportCount();
    const QPoint over = button->geometry().center();
    QHoverEvent hover(QEvent::HoverMove, over, over - QPoint(1, 1));
    QApplication::sendEvent(&dialog, &hover);
    ASSERT_TRUE(qspytest::waitForReports(start + 1));
    const QSpyProtocol::Capture &cap = server.lastCapture();
    EXPECT_TRUE(cap.hasWidget);
    EXPECT_EQ(cap.topLeft, button->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(cap.size, button->size());
    EXPECT_EQ(cap.texts[0], QStringLiteral("QPushButton"));
    EXPECT_EQ(cap.texts[1], QStringLiteral("okButton"));
    EXPECT_EQ(cap.texts[2], QStringLiteral("Inspected"));

    // The same widget again sends nothing new
    QApplication::sendEvent(&dialog, &hover);
    QTest::qWait(20);
    EXPECT_EQ(QSpyServer::reportCount(), start + 1);

    qspytest::clickButton(server);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !spy.isCapturing(); }, 2000));
    EXPECT_TRUE(spy.watchedWidgets().isEmpty());
    const QPoint overLabel = label->geometry().center();
    QHoverEvent hoverLabel(QEvent::HoverMove, overLabel, over);
    QApplication::sendEvent(&dialog, &hoverLabel);
    QTest::qWait(20);
    EXPECT_EQ(QSpyServer::reportCount(), start + 1);
}

TEST(QSpyClient, ReconnectsWhenTheOverlayComesBack)
{
    QSpy spy;
    spy.setRetryInterval(20);
    EXPECT_FALSE(spy.isConnected());
    {
        QSpyServer server;
        ASSERT_TRUE(QTest::qWaitFor([&]() { return spy.isConnected(); }, 3000));
    }
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !spy.isConnected(); }, 2000));
    QSpyServer again;
    EXPECT_TRUE(QTest::qWaitFor([&]() { return spy.isConnected(); }, 3000));

    spy.stop();
}

TEST(QSpyClient, LastWidgetDestroyedWritesADebugLine)
{
    qspytest::DebugLines debug;
    QSpy spy;
    spy.stop();
    auto *widget = new QWidget;
    spy.reportWidget(widget);
    delete widget;
    EXPECT_TRUE(debug.collected.contains(QStringLiteral("destory")));
}
