// The console protocol test panel's send (the frame built from the command's values, handed to
// the panel's device and run by the console protocol until it answers) against handing the same
// prebuilt frame straight to the device's receive path: what building the frame adds.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "benchmain.h"
#include "benchrelease.h"
#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zvideoprotocol.h"

namespace {

// Runs the event loop until the device took one more answer
void waitAnswer(ZLocalControlDev *device, int before)
{
    while (device->writeCount() == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The configuration of a Vega console: built, run and answered
const QList<int> kConfiguration{0, 0x55, 0};

void BM_PanelSendCommand(benchmark::State &state)
{
    ZComProtocolTestDlg panel;
    ZLocalControlDev *device = panel.serialDevice();
    for (auto _ : state) {
        const int before = device->writeCount();
        panel.sendCommand(kConfiguration);
        waitAnswer(device, before);
    }
}
BENCHMARK(BM_PanelSendCommand)->UseRealTime();

void BM_PrebuiltFrameReceived(benchmark::State &state)
{
    ZComProtocolTestDlg panel;
    ZLocalControlDev *device = panel.serialDevice();
    const QByteArray frame = ZComProtocolTestDlg::buildFrame(kConfiguration);
    for (auto _ : state) {
        const int before = device->writeCount();
        device->onDataReceived(frame, QByteArray());
        waitAnswer(device, before);
    }
}
BENCHMARK(BM_PrebuiltFrameReceived)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchmain::run(argc, argv, benchmain::Platform::Given, benchrelease::releaseProduct);
}
