// A stand-in launcher for the start-up tests: drives the library's entry points like the real
// launcher (the product itself from the launcher's start-up) and reports what happens on stdout,
// one line per fact.
//
// Environment: ZVHOST_MODE run (default) | notify | order | watchdog | factory; ZVHOST_KEY hand-shake value
// (hex); ZVHOST_HIDDEN=1 keeps the main window hidden; ZVHOST_ANSWER=yes answers questions Yes.
// Commands on stdin in run mode: "quit" closes the main window, "closekeep" closes it but keeps the
// process, "exit" ends at once, "show" shows the main window, "set <key> <value>" writes a setting,
// "project <state>" sets the project state and "state" reports it, "version" reports the
// application's version, "update" runs an update check,
// "cache <free bytes>" opens a file cache over a disk with that much free space.
// Modal message boxes are answered at once and reported as "box:<title>|<text>"; messages 2201
// and 2204 as "msg:<id>".
// At the end, "after app window=gone|alive" tells whether the main window was gone once the
// application object was.
// Exit status: 0 normal end, 3 when CreateZorApp answered null.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

#include "base/core/iobjectfactory.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/core/zexitwatchdog.h"
#include "apps/launcher/zlauncherstartup.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "app/approot/zorvaneapplication.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsingletonregistry.h"
#include "app/approot/zvideoplayerloader.h"
#include "base/core/zstartuphooks.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zupdatemanager.h"

namespace {

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void answerBoxes()
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, []() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            say(QStringLiteral("box:%1|%2").arg(box->windowTitle(), box->text()));
            box->done(QMessageBox::Ok);
        } else if (ZTipDlg *tip = modal ? modal->findChild<ZTipDlg *>() : nullptr) {
            say(QStringLiteral("box:%1|%2").arg(tip->windowTitle(), tip->text()));
            // Clicked, as a user would: a question gets the answer the test asked for
            const bool yes = qEnvironmentVariable("ZVHOST_ANSWER") == QLatin1String("yes");
            QAbstractButton *answer = nullptr;
            for (ZFrameDialog::StandardButton kind : {yes ? ZFrameDialog::Yes : ZFrameDialog::No, ZFrameDialog::Ok}) {
                QAbstractButton *candidate = tip->buttonRow().contains(tip->button(kind)) ? tip->button(kind) : nullptr;
                answer = answer ? answer : candidate;
            }
            if (answer)
                answer->click();
            else
                tip->done(ZFrameDialog::Ok);
        }
    });
    timer->start(20);
}
// Runs inside the application's construction, so boxes shown during start-up are answered too.
Q_COREAPP_STARTUP_FUNCTION(answerBoxes)

const bool g_hooks = registerStartupHook([]() {
    const int translators = QCoreApplication::instance()->findChildren<QTranslator *>().size();
    say(QStringLiteral("hook:startup translators=%1 text=%2")
            .arg(translators)
            .arg(QCoreApplication::translate("ZorvaneApplication", "程序实例正在运行!")));
}) && registerExitHook([]() { say(QStringLiteral("hook:exit")); });

// Reports the project paths that message 1155 carries.
class OpenWatcher : public QObject
{
protected:
    void customEvent(QEvent *event) override
    {
        if (const auto message = zmsg::read<ZMsg::OpenProject>(event))
            say(QStringLiteral("open:") + QString::fromLocal8Bit(message->text.c_str()));
    }
};

// Reports the messages it is subscribed to.
class MessageWatcher : public QObject
{
protected:
    void customEvent(QEvent *event) override { say(QStringLiteral("msg:%1").arg(int(event->type()))); }
};

// Counts what reaches it.
class Counter : public QObject
{
public:
    int count = 0;

protected:
    bool event(QEvent *) override
    {
        ++count;
        return true;
    }
};

quint32 handshakeKey()
{
    bool ok = false;
    const quint32 key = qEnvironmentVariable("ZVHOST_KEY").toUInt(&ok, 16);
    return ok ? key : kZorvaneStartupKey;
}

void reportDelivery(const QString &name, QEvent *event, QObject *receiver)
{
    auto *counter = static_cast<Counter *>(receiver);
    const int before = counter->count;
    QCoreApplication::sendEvent(receiver, event);
    say(QStringLiteral("notify:%1:%2").arg(name).arg(counter->count - before));
}

void runNotifyChecks()
{
    Counter counter;
    QEvent network(QEvent::Type(2515));
    reportDelivery(QStringLiteral("2515"), &network, &counter);
    QEvent first(QEvent::Type(2514));
    reportDelivery(QStringLiteral("2514"), &first, &counter);
    QEvent last(QEvent::Type(2520));
    reportDelivery(QStringLiteral("2520"), &last, &counter);
    QEvent below(QEvent::Type(2513));
    reportDelivery(QStringLiteral("2513"), &below, &counter);
    QEvent above(QEvent::Type(2521));
    reportDelivery(QStringLiteral("2521"), &above, &counter);

    ZProjectManager::instance()->setProjectState(ZProjectManager::Opening);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    reportDelivery(QStringLiteral("busy-press"), &press, &counter);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    reportDelivery(QStringLiteral("busy-move"), &move, &counter);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    reportDelivery(QStringLiteral("busy-key"), &key, &counter);
    QTimerEvent timer(1);
    reportDelivery(QStringLiteral("busy-timer"), &timer, &counter);
    QEvent paint(QEvent::Paint);
    reportDelivery(QStringLiteral("busy-paint"), &paint, &counter);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Closing);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    reportDelivery(QStringLiteral("closing-keyrelease"), &release, &counter);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    QKeyEvent idleKey(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    reportDelivery(QStringLiteral("idle-key"), &idleKey, &counter);
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = qEnvironmentVariable("ZVHOST_MODE", QStringLiteral("run"));
    QApplication *app = CreateZorApp(handshakeKey(), argc, argv);
    if (!app) {
        say(QStringLiteral("refused"));
        ReleaseZorvane();
        return 3;
    }
    auto *zapp = qobject_cast<ZorvaneApplication *>(app);
    say(QStringLiteral("started first=%1").arg(zapp && zapp->holdsMainServer() ? 1 : 0));

    if (mode == QLatin1String("notify")) {
        runNotifyChecks();
        delete app;
        ReleaseZorvane();
        return 0;
    }
    if (mode == QLatin1String("factory")) {
        IObjectFactory *factory = GetObjectFactory();
        say(QStringLiteral("factory:same=%1 state=%2").arg(factory == GetObjectFactory() ? 1 : 0)
                .arg(ZSingletonRegistry::state(QStringLiteral("ZObjectFactory"))));
        say(QStringLiteral("factory:app=%1").arg(factory->createApp(argc, argv) == zapp ? 1 : 0));
        ZorvaneWindow *window = factory->mainWindow();
        say(QStringLiteral("factory:window=%1").arg(window && window == ZorvaneWindow::instance() ? 1 : 0));
        say(QStringLiteral("factory:configer=%1").arg(factory->configer() == ZConfiger::instance() ? 1 : 0));
        IVideoPlayerCOM *engine = factory->videoPlayer();
        say(QStringLiteral("factory:videoPlayer=%1 engine=%2")
                .arg(engine == ZVideoPlayerLoader::instance()->engine() ? 1 : 0)
                .arg(engine ? 1 : 0));
        delete app;
        ReleaseZorvane();
        return 0;
    }
    if (mode == QLatin1String("order")) {
        delete app;
        ReleaseZorvane();
        return 0;
    }
    if (mode == QLatin1String("watchdog")) {
        startExitWatchdog(200);
        // A teardown that never ends
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    OpenWatcher watcher;
    ZMsgEngine::instance()->subscribe(&watcher, ZMsg::OpenProject);
    MessageWatcher messages;
    ZMsgEngine::instance()->subscribe(&messages, ZMsg::StartDownload);
    ZMsgEngine::instance()->subscribe(&messages, ZMsg::CheckEnded);
    std::unique_ptr<ZMD5CacheManager> cache;
    // The product assembled by the launcher's own start-up; hidden, without the window's start-up step
    auto startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
    if (!startup->start(qEnvironmentVariable("ZVHOST_HIDDEN") != QLatin1String("1"))) {
        say(QStringLiteral("nowindow"));
        startup.reset();
        delete app;
        ReleaseZorvane();
        return 4;
    }
    QMainWindow *window = startup->window();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&]() {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer) - 1);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        const QString commands = QString::fromUtf8(buffer, int(n));
        for (const QString &command : commands.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (command == QLatin1String("quit")) {
                window->close();
            } else if (command == QLatin1String("closekeep")) {
                app->setQuitOnLastWindowClosed(false);
                window->close();
                say(QStringLiteral("closed visible=%1").arg(window->isVisible() ? 1 : 0));
            } else if (command == QLatin1String("exit")) {
                QCoreApplication::quit();
            } else if (command == QLatin1String("show")) {
                startup->showWindow();
            } else if (command.startsWith(QLatin1String("set "))) {
                ZConfiger::instance()->setConfigValue(command.section(QLatin1Char(' '), 1, 1),
                                                      command.section(QLatin1Char(' '), 2));
            } else if (command.startsWith(QLatin1String("project "))) {
                ZProjectManager::instance()->setProjectState(command.section(QLatin1Char(' '), 1).toInt());
            } else if (command == QLatin1String("state")) {
                say(QStringLiteral("state:%1").arg(ZProjectManager::instance()->projectState()));
            } else if (command == QLatin1String("version")) {
                say(QStringLiteral("version:%1").arg(QCoreApplication::applicationVersion()));
            } else if (command == QLatin1String("update")) {
                ZUpdateManager::instance()->checkForUpdate();
                say(QStringLiteral("update:checked"));
            } else if (command.startsWith(QLatin1String("cache "))) {
                const qint64 free = command.section(QLatin1Char(' '), 1).toLongLong();
                cache = std::make_unique<ZMD5CacheManager>(ZConfiger::getAppDataPath(), ZMD5CacheManager::Clock(),
                                                           [free](const QString &) { return free; });
                say(QStringLiteral("cache:open"));
            }
        }
    });
    say(QStringLiteral("ready"));
    const int status = app->exec();
    ZMsgEngine::instance()->removeReceiver(&watcher);
    ZMsgEngine::instance()->removeReceiver(&messages);
    cache.reset();
    startup.reset();
    // Whether the main window outlived the application object
    const QPointer<QMainWindow> kept(window);
    delete app;
    say(QStringLiteral("after app window=%1").arg(kept ? QStringLiteral("alive") : QStringLiteral("gone")));
    ReleaseZorvane();
    say(QStringLiteral("ended status=%1").arg(status));
    return status;
}
