// The player bridge's two hot paths: cutting frames out of what a player sends (1 KiB and 1 MiB
// frames), next to a plain split and fromBase64 loop over the same bytes; and handing one
// 1920 × 1080 page frame over through the page segment, and one live slide-show frame through the
// capture segment, each next to two memcpy of its pixels.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QUuid>
#include <cstring>
#include <vector>

#include "benchsmoke.h"
#include "kinds/bridge/zcapturesegment.h"
#include "kinds/bridge/zpagesegment.h"
#include "kinds/bridge/zplayerprotocol.h"

namespace {
// Frames of the block size, their total about 8 MiB, arriving in 64 KiB pieces.
struct Stream
{
    QByteArray bytes;
    int frames = 0;
};

const Stream &stream(int blockSize)
{
    static std::map<int, Stream> streams;
    Stream &s = streams[blockSize];
    if (s.bytes.isEmpty()) {
        const QByteArray block(blockSize, 'z');
        const QByteArray frame = ZPlayerProtocol::frame(block);
        s.frames = qMax(1, benchsmoke::size(8 << 20, 1 << 20) / blockSize);
        for (int i = 0; i < s.frames; ++i)
            s.bytes += frame;
    }
    return s;
}

constexpr int Piece = 64 << 10;

void BM_ReaderFrames(benchmark::State &state)
{
    const Stream &s = stream(int(state.range(0)));
    for (auto _ : state) {
        ZFrameReader reader;
        int frames = 0;
        QByteArray block;
        bool empty;
        for (int at = 0; at < s.bytes.size(); at += Piece) {
            reader.append(s.bytes.mid(at, Piece));
            while (reader.next(&block, &empty))
                ++frames;
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * s.frames);
}
BENCHMARK(BM_ReaderFrames)->Arg(1024)->Arg(1 << 20);

// The plain loop: append, split at the first terminator, decode, drop the front.
void BM_PlainSplit(benchmark::State &state)
{
    const Stream &s = stream(int(state.range(0)));
    for (auto _ : state) {
        QByteArray buffer;
        int frames = 0;
        for (int at = 0; at < s.bytes.size(); at += Piece) {
            buffer += s.bytes.mid(at, Piece);
            int end;
            while ((end = buffer.indexOf("<<")) >= 0) {
                benchmark::DoNotOptimize(QByteArray::fromBase64(buffer.left(end)));
                buffer.remove(0, end + 2);
                ++frames;
            }
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * s.frames);
}
BENCHMARK(BM_PlainSplit)->Arg(1024)->Arg(1 << 20);

void BM_PageSegmentHandOver(benchmark::State &state)
{
    const QString key = QUuid::createUuid().toString();
    ZPageSegment writer(key);
    ZPageSegment reader(key);
    if (!writer.create() || !reader.attach()) {
        state.SkipWithError("no shared memory");
        return;
    }
    QImage frame(1920, 1080, QImage::Format_ARGB32);
    frame.fill(qRgba(10, 20, 30, 255));
    writer.writeFirst(frame, false);
    for (auto _ : state) {
        const ZPageSegment::Frame read = reader.read();
        benchmark::DoNotOptimize(read.pixels);
        writer.writeWhole(frame, false);
    }
}
BENCHMARK(BM_PageSegmentHandOver);

// The show's writer hands a frame over as soon as the item's reader has taken the last one.
void BM_CaptureSegmentHandOver(benchmark::State &state)
{
    const QString key = QUuid::createUuid().toString();
    ZCaptureSegment writer(key);
    ZCaptureSegment reader(key);
    if (!writer.create() || !reader.attach()) {
        state.SkipWithError("no shared memory");
        return;
    }
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(qRgb(10, 20, 30));
    writer.writeFirst(frame, frame);
    for (auto _ : state) {
        const bool read = reader.read();
        benchmark::DoNotOptimize(reader.frameBytes().constData());
        const bool written = writer.write(frame);
        if (!read || !written) {
            state.SkipWithError("the hand-over stalled");
            return;
        }
    }
}
BENCHMARK(BM_CaptureSegmentHandOver);

void BM_TwoMemcpy(benchmark::State &state)
{
    const size_t bytes = size_t(1920) * 1080 * 4;
    std::vector<uchar> source(bytes, 1), middle(bytes), target(bytes);
    for (auto _ : state) {
        std::memcpy(middle.data(), source.data(), bytes);
        std::memcpy(target.data(), middle.data(), bytes);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_TwoMemcpy);
} // namespace

BENCHMARK_MAIN();
