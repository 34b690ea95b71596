// DMX frames per second through the program's path: Art-Net datagrams read by the receiver
// (readArtnetPackets) and frames compared by the DMX mapping (onControlInput, all 56 actions bound),
// each next to a plain loop that does the same reading or comparing of the same frames.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <array>

#include "zdmx.h"
#include "zdmxmanager.h"
#include "zexternalcontrolinvoker.h"
#include "zprojectmanager.h"

namespace {

// Two frames that differ in every unbound channel (56-511); the bound ones stay 0.
QByteArray benchFrame(int phase)
{
    QByteArray data(512, '\0');
    for (int ch = 56; ch < 512; ++ch)
        data[ch] = char((ch + phase) % 200 + 1);
    return data;
}

QByteArray benchArtDmx(const QByteArray &data)
{
    QByteArray datagram("Art-Net", 8);
    datagram.append(char(0x00)).append(char(0x50)).append(char(0)).append(char(14));
    datagram.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    datagram.append(char(0x02)).append(char(0x00));
    return datagram + data;
}

void bindAll()
{
    ZDmxManager *manager = ZDmxManager::instance();
    for (int id = ECID_GlobalPlay; id <= ECID_Plan32; ++id) {
        st_DmxInvokeConfStru conf = manager->invokeConf(ExternalControlID(id));
        conf.chno = id - ECID_GlobalPlay;
        manager->setInvokeConf(ExternalControlID(id), conf);
    }
}

void BM_MappingFrames(benchmark::State &state)
{
    bindAll();
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    const QByteArray frames[] = {benchFrame(0), benchFrame(1)};
    ZDmxManager *manager = ZDmxManager::instance();
    int i = 0;
    for (auto _ : state)
        manager->onControlInput(frames[(i++) & 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MappingFrames);

// The same comparison as a plain array loop: changed channels counted, values stored.
void BM_PlainCompareFrames(benchmark::State &state)
{
    const QByteArray frames[] = {benchFrame(0), benchFrame(1)};
    std::array<int, 512> last{};
    last.fill(-1);
    int i = 0;
    for (auto _ : state) {
        const QByteArray &frame = frames[(i++) & 1];
        int changed = 0;
        for (int ch = 0; ch < 512; ++ch) {
            const int value = quint8(frame.at(ch));
            if (last[ch] != value) {
                last[ch] = value;
                ++changed;
            }
        }
        benchmark::DoNotOptimize(changed);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainCompareFrames);

constexpr int benchBurst = 64;

// Bursts of datagrams sent on loopback, then read by the receiver (to the mapping) in one go.
void BM_ReceiverFrames(benchmark::State &state)
{
    bindAll();
    ZDmx *dmx = ZDmx::instance();
    ZExternalControlInvoker::instance()->addDevice(dmx);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    QUdpSocket sender;
    const QByteArray datagrams[] = {benchArtDmx(benchFrame(0)), benchArtDmx(benchFrame(1))};
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < benchBurst; ++n)
            sender.writeDatagram(datagrams[(i++) & 1], QHostAddress::LocalHost, dmx->boundPort());
        dmx->readArtnetPackets();
    }
    state.SetItemsProcessed(state.iterations() * benchBurst);
}
BENCHMARK(BM_ReceiverFrames);

// The same bursts read by a plain socket, each datagram's channels compared with the last.
void BM_PlainSocketFrames(benchmark::State &state)
{
    QUdpSocket receiver;
    receiver.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QUdpSocket sender;
    const QByteArray datagrams[] = {benchArtDmx(benchFrame(0)), benchArtDmx(benchFrame(1))};
    std::array<int, 512> last{};
    last.fill(-1);
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < benchBurst; ++n)
            sender.writeDatagram(datagrams[(i++) & 1], QHostAddress::LocalHost, receiver.localPort());
        while (receiver.hasPendingDatagrams()) {
            const QByteArray data = receiver.receiveDatagram().data();
            int changed = 0;
            for (int ch = 0; ch < 512 && 18 + ch < data.size(); ++ch) {
                const int value = quint8(data.at(18 + ch));
                changed += last[ch] != value;
                last[ch] = value;
            }
            benchmark::DoNotOptimize(changed);
        }
    }
    state.SetItemsProcessed(state.iterations() * benchBurst);
}
BENCHMARK(BM_PlainSocketFrames);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A port of its own: a console on 6454 plays no part in the figures
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    ZDmx::setListenPort(probe.localPort());
    probe.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
