// The UI inspection protocol: the input is what a client writes to the overlay's local socket.
// The overlay reads it, and outlines the last reported widget when painted.
#include "base/common/inspect/qspyprotocol.h"
#include "base/common/inspect/qspyserver.h"
#include "zvfuzzsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLocalSocket>

#include <cstdlib>

namespace {
QSpyServer *inspectServer = nullptr;

void inspectSpin(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    inspectServer = new QSpyServer;
    inspectServer->setGeometry(0, 0, 96, 64);
    inspectServer->onButtonClicked(); // capture mode: reports are drawn
    if (!inspectServer->isListening() || !inspectServer->isCapturing())
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QLocalSocket client;
    client.connectToServer(QSpyProtocol::serverPath());
    // Generous times: the machine may be busy
    if (!client.waitForConnected(30000))
        abort();
    QElapsedTimer accepting;
    accepting.start();
    while (inspectServer->clients().isEmpty() && accepting.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    client.write(reinterpret_cast<const char *>(data), qint64(size));
    client.flush();
    for (int i = 0; i < 100 && client.bytesToWrite() > 0; ++i) {
        client.waitForBytesWritten(10);
        inspectSpin(1);
    }
    inspectSpin(4);
    QImage canvas(96, 64, QImage::Format_ARGB32_Premultiplied);
    inspectServer->render(&canvas);
    client.abort();
    QElapsedTimer leaving;
    leaving.start();
    while (!inspectServer->clients().isEmpty() && leaving.elapsed() < 30000)
        inspectSpin(1);
    return 0;
}
