// Serial control devices next to bare serial I/O on the same kind of pseudo-terminal: a splicer's
// user-mode request through the device manager until the splicer's confirmation arrives, against
// a bare QSerialPort write and read of the same frames; one display-panel page built and written
// through the manager, against its frames written raw to the port.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <atomic>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "benchrelease.h"
#include "drivers/devices/zcomdevmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zdispanelprotocol.h"
#include "base/core/zfileinimanager.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "benchwire.h"

namespace {

// A pseudo-terminal: the slave path stands for the port, the master is the outside device.
struct Pty
{
    Pty()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        path = QString::fromLocal8Bit(name);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    // Reads until the bytes hold the pattern (or count bytes came); false after 5 s.
    bool readUntil(const QByteArray &pattern, int count = -1)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                seen.append(buffer, int(n));
            if ((count >= 0 && seen.size() >= count) || (!pattern.isEmpty() && seen.contains(pattern))) {
                seen.clear();
                return true;
            }
            if (n <= 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return false;
    }
    void write(const QByteArray &bytes) { (void)!::write(master, bytes.constData(), size_t(bytes.size())); }

    int master = -1;
    int slave = -1;
    QString path;
    QByteArray seen;
};

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 8000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The port arrives as a plugged one (a pty number used before may still count as present).
void plug(const QString &path)
{
    ZUSBDeviceManger::instance()->portRemoved(path);
    ZUSBDeviceManger::instance()->portArrived(path);
}

// A device of the manager for the pty, typed by the splicer's status reply and confirmed in its
// first mode.
ZSpliceProtocol *splicerOn(Pty &pty, const char **why)
{
    ZComDevManager *manager = ZComDevManager::instance();
    plug(pty.path);
    ZSerialControlDev *device = manager->serialDevice(pty.path);
    *why = "no device for the port";
    if (!device)
        return nullptr;
    *why = "the splicer was not typed";
    // Answered as a splicer answers each probe: a reply sent before the port opened is dropped
    QElapsedTimer lastReply;
    if (!waitFor([&] {
            if (!lastReply.isValid() || lastReply.elapsed() > 200) {
                pty.write(ZSpliceProtocol::statusFrame());
                lastReply.start();
            }
            return qobject_cast<ZSpliceProtocol *>(device->protocol()) != nullptr;
        }))
        return nullptr;
    auto *splicer = qobject_cast<ZSpliceProtocol *>(device->protocol());
    // The stored mode is asked for (again and again until confirmed): answered with that mode
    *why = "the stored mode was not confirmed";
    QElapsedTimer lastAnswer;
    return waitFor([&] {
               const int number = splicer->currentMode();
               if (number > 0 && splicer->isRetrying() && (!lastAnswer.isValid() || lastAnswer.elapsed() > 100)) {
                   pty.write(ZSpliceProtocol::modeFrame(number));
                   lastAnswer.start();
               }
               pty.readUntil(QByteArray(), 0);
               return !splicer->isRetrying();
           })
        ? splicer
        : nullptr;
}

void BM_SplicerModeThroughManager(benchmark::State &state)
{
    Pty pty;
    const char *why = "";
    ZSpliceProtocol *splicer = splicerOn(pty, &why);
    if (!splicer) {
        state.SkipWithError(why);
        return;
    }
    std::atomic<int> confirmed{0};
    QObject::connect(splicer, &ZSpliceProtocol::modeConfirmed, splicer, [&confirmed] { ++confirmed; },
                     Qt::DirectConnection);
    int index = 0;
    // Where the time goes: the call, the request reaching the line, the confirmation coming back
    double callMs = 0, requestMs = 0, confirmMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        index = 1 - index;
        const int before = confirmed.load();
        clock.start();
        ZComDevManager::instance()->setSplicerMode(index);
        callMs += clock.nsecsElapsed() / 1e6;
        const QByteArray request = ZSpliceProtocol::modeFrame(index + 1);
        if (!pty.readUntil(request)) {
            state.SkipWithError("no request came");
            break;
        }
        requestMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        pty.write(request);
        if (!waitFor([&] { return confirmed.load() > before; })) {
            state.SkipWithError("no confirmation");
            break;
        }
        confirmMs += clock.nsecsElapsed() / 1e6;
    }
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["call_ms"] = callMs / n;
    state.counters["request_ms"] = requestMs / n;
    state.counters["confirm_ms"] = confirmMs / n;
    ZComDevManager::instance()->closeAll();
}
BENCHMARK(BM_SplicerModeThroughManager)->UseRealTime();

void BM_BareSerialPortRoundTrip(benchmark::State &state)
{
    Pty pty;
    QSerialPort port(pty.path);
    if (!port.open(QIODevice::ReadWrite)) {
        state.SkipWithError("the port did not open");
        return;
    }
    port.setBaudRate(115200);
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        const QByteArray request = ZSpliceProtocol::modeFrame(index + 1);
        port.write(request);
        port.waitForBytesWritten(1000);
        if (!pty.readUntil(request)) {
            state.SkipWithError("no request came");
            break;
        }
        pty.write(request);
        QByteArray answer;
        while (answer.size() < request.size() && port.waitForReadyRead(1000))
            answer += port.readAll();
        if (answer != request) {
            state.SkipWithError("no answer");
            break;
        }
    }
}
BENCHMARK(BM_BareSerialPortRoundTrip)->UseRealTime();

ZDispanelProtocol::Snapshot panelSnapshot()
{
    ZDispanelProtocol::Snapshot snapshot;
    snapshot.inputs << QStringLiteral("1920x1080") << QStringLiteral("1280x720");
    snapshot.outputs << QStringLiteral("1920x1080") << QStringLiteral("3840x2160") << QStringLiteral("800x600");
    return snapshot;
}

// A whole page: every element drawn (an empty cache), as after power on.
QList<QByteArray> wholePage(qint64 uptime)
{
    ZDispanelProtocol::Cache cache;
    return ZDispanelProtocol::pageFrames(uptime, 63, 48, panelSnapshot(), &cache);
}

void BM_PanelPageThroughManager(benchmark::State &state)
{
    Pty pty;
    ZComDevManager *manager = ZComDevManager::instance();
    plug(pty.path);
    if (!manager->serialDevice(pty.path)) {
        state.SkipWithError("no device for the port");
        return;
    }
    const QString name = pty.path;
    qint64 uptime = 0;
    for (auto _ : state) {
        const QList<QByteArray> frames = wholePage(++uptime);
        int total = 0;
        for (const QByteArray &frame : frames) {
            manager->write(name, frame.constData(), frame.size());
            total += frame.size();
        }
        // The probes may come in between: at least the page's bytes
        if (!pty.readUntil(QByteArray(), total)) {
            state.SkipWithError("the page did not arrive");
            break;
        }
    }
    manager->closeAll();
}
BENCHMARK(BM_PanelPageThroughManager)->UseRealTime();

void BM_PanelFramesWrittenRaw(benchmark::State &state)
{
    Pty pty;
    const int fd = ::open(pty.path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    const QList<QByteArray> frames = wholePage(1);
    for (auto _ : state) {
        int total = 0;
        for (const QByteArray &frame : frames) {
            (void)!::write(fd, frame.constData(), size_t(frame.size()));
            total += frame.size();
        }
        if (!pty.readUntil(QByteArray(), total)) {
            state.SkipWithError("the frames did not arrive");
            break;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_PanelFramesWrittenRaw)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    // The device watcher is a widget: no screen is needed
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), QString());
    ZConfiger::instance()->setConfigValue(QStringLiteral("SerialPortPaths"), QString());
    ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZComDevManager::instance()->closeAll();
    benchrelease::releaseProduct();
    return 0;
}
