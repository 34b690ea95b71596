// DMX frames per second through the program's path: Art-Net datagrams read by the receiver
// (readArtnetPackets) and frames compared by the DMX mapping (onControlInput, all 56 actions bound),
// each next to a plain loop that does the same reading or comparing of the same frames. OSC
// datagrams through the OSC input to their actions, next to a plain socket reading them; linear
// timecode samples through the decoder, next to libltc's decoder on the same samples.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <array>
#include <cstring>

#include <ltc.h>
#include <vector>

#include "benchrelease.h"
#include "drivers/external/ltc/ltcdecoder.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/osc/zosc.h"
#include "model/project/document/zprojectmanager.h"
#include "benchwire.h"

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

// "/osc/play/GlobalVolume" with the float 0.5: the volume action at 50
QByteArray benchOscVolume()
{
    QByteArray datagram("/osc/play/GlobalVolume");
    datagram.append(QByteArray(24 - datagram.size(), '\0'));
    datagram.append(",f\0\0", 4);
    datagram.append(QByteArray::fromHex("3f000000"));
    return datagram;
}

// Bursts of OSC datagrams on loopback read by the OSC input and run through the invoker to the
// address table's action.
void BM_OscDatagrams(benchmark::State &state)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("OSCInPort"), 0);
    ZOsc *osc = ZOsc::instance();
    if (!osc->open()) {
        state.SkipWithError("no OSC socket");
        return;
    }
    ZExternalControlInvoker::instance()->addDevice(osc);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    QUdpSocket sender;
    const QByteArray datagram = benchOscVolume();
    for (auto _ : state) {
        for (int n = 0; n < benchBurst; ++n)
            sender.writeDatagram(datagram, QHostAddress::LocalHost, osc->listeningPort());
        osc->readOSCPackets();
        // The actions queue their commands: emptied as the command layer would
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * benchBurst);
}
BENCHMARK(BM_OscDatagrams);

// The same bursts read by a plain socket, each datagram's float taken.
void BM_PlainOscSocket(benchmark::State &state)
{
    QUdpSocket receiver;
    receiver.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QUdpSocket sender;
    const QByteArray datagram = benchOscVolume();
    for (auto _ : state) {
        for (int n = 0; n < benchBurst; ++n)
            sender.writeDatagram(datagram, QHostAddress::LocalHost, receiver.localPort());
        while (receiver.hasPendingDatagrams()) {
            const QByteArray data = receiver.receiveDatagram().data();
            quint32 bits = 0;
            for (int k = 28; k < 32 && k < data.size(); ++k)
                bits = (bits << 8) | quint8(data.at(k));
            float value;
            std::memcpy(&value, &bits, 4);
            benchmark::DoNotOptimize(value);
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * benchBurst);
}
BENCHMARK(BM_PlainOscSocket);

// Ten seconds of 25 fps timecode at 44100 Hz, made by libltc's encoder
const std::vector<unsigned char> &benchLtcSamples()
{
    static const std::vector<unsigned char> samples = [] {
        LTCEncoder *encoder = ltc_encoder_create(44100, 25, LTC_TV_625_50, LTC_USE_DATE);
        SMPTETimecode time = {};
        time.hours = 10;
        ltc_encoder_set_timecode(encoder, &time);
        std::vector<unsigned char> all;
        for (int i = 0; i < 250; ++i) {
            ltc_encoder_encode_frame(encoder);
            ltcsnd_sample_t *buffer = nullptr;
            const int size = ltc_encoder_get_bufferptr(encoder, &buffer, 1);
            all.insert(all.end(), buffer, buffer + size);
            ltc_encoder_inc_timecode(encoder);
        }
        ltc_encoder_free(encoder);
        return all;
    }();
    return samples;
}

void BM_LtcDecoder(benchmark::State &state)
{
    const std::vector<unsigned char> &samples = benchLtcSamples();
    for (auto _ : state) {
        LtcDecoder decoder;
        int frames = 0;
        for (unsigned char s : samples) {
            decoder.feed(s);
            if (decoder.ready()) {
                ++frames;
                decoder.clearReady();
            }
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * qint64(samples.size()));
}
BENCHMARK(BM_LtcDecoder);

void BM_LibltcDecoder(benchmark::State &state)
{
    std::vector<unsigned char> samples = benchLtcSamples();
    for (auto _ : state) {
        LTCDecoder *decoder = ltc_decoder_create(44100 / 25, 32);
        int frames = 0;
        LTCFrameExt frame;
        for (size_t at = 0; at < samples.size(); at += 1323) {
            ltc_decoder_write(decoder, samples.data() + at, std::min<size_t>(1323, samples.size() - at), ltc_off_t(at));
            while (ltc_decoder_read(decoder, &frame))
                ++frames;
        }
        ltc_decoder_free(decoder);
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * qint64(samples.size()));
}
BENCHMARK(BM_LibltcDecoder);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    QCoreApplication app(argc, argv);
    // A port of its own: a console on 6454 plays no part in the figures
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    ZDmx::setListenPort(probe.localPort());
    probe.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The volume action loads the engine: it closes before the static objects go
    benchrelease::releaseProduct();
    return 0;
}
