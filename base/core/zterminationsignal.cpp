#include "base/core/zterminationsignal.h"

#include <QApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "base/core/zexitwatchdog.h"
#include "base/core/zlogmsgmanage.h"

namespace {

int g_terminationPipe[2] = {-1, -1};
std::atomic<bool> g_terminationRequested{false};

void terminationHandler(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already holds a request
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[1], &byte, 1);
}

} // namespace

namespace ZTerminationSignal {

bool install(const std::function<void()> &beforeQuit)
{
    if (g_terminationPipe[0] >= 0)
        return true;
    if (::pipe2(g_terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("ZTerminationSignal: no pipe for SIGTERM");
        return false;
    }
    // SDL turns SIGTERM into a quit event of its own unless told not to
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    auto *notifier = new QSocketNotifier(g_terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, beforeQuit] {
        char bytes[16];
        while (::read(g_terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        notifier->setEnabled(false);
        g_terminationRequested = true;
        qWarning("ZTerminationSignal: SIGTERM, the program ends");
        startExitWatchdog(kEndWithinMs);
        if (beforeQuit)
            beforeQuit();
        ZLogMsgManage::instance()->info(1, QCoreApplication::translate("ZTerminationSignal", "收到结束信号，程序退出"));
        // The windows close as the operator closes them (the main window's close steps run),
        // then every event loop ends, an open dialog's too
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = terminationHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        qWarning("ZTerminationSignal: SIGTERM handler not installed");
        return false;
    }
    return true;
}

bool requested()
{
    return g_terminationRequested;
}

} // namespace ZTerminationSignal
