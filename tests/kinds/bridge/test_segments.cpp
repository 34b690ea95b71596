// The frame segments between two real processes: a writer child of this test program and the
// reader here, and the header checks against a writer that lies.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QThread>
#include <QUuid>
#include <climits>
#include <QtEndian>
#include <gtest/gtest.h>

#include "kinds/bridge/zcapturesegment.h"
#include "kinds/bridge/zpagesegment.h"
#include "zvtestenv.h"

namespace {
QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Makes a segment of its own under a new key. Qt's key maps onto 16 bits of a new file's inode, so
// a segment that a process ended by a signal left behind can hold the key of a new one already.
bool createFresh(QSharedMemory &made, QString *key, int bytes)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        *key = QUuid::createUuid().toString();
        made.setKey(*key);
        if (made.create(bytes))
            return true;
        if (made.error() != QSharedMemory::AlreadyExists)
            return false;
    }
    return false;
}

// Polls a condition for a child process, which has no event loop of its own to spare.
bool poll(const std::function<bool()> &condition, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool taken(const QString &key, qint64 offset)
{
    QSharedMemory view(key);
    if (!view.attach(QSharedMemory::ReadOnly))
        return false;
    return static_cast<const uchar *>(view.constData())[offset] == 1;
}

// The page writer: a first frame, then a whole frame and two regions once the reader took it.
int writePages()
{
    const QString key = qEnvironmentVariable("ZV_SEGMENT_KEY");
    ZPageSegment segment(key);
    if (!segment.create())
        return 3;
    segment.writeFirst(solid(64, 32, qRgb(255, 0, 0)), false);
    if (!poll([&] { return taken(key, 0); }))
        return 4;
    segment.writeWhole(solid(64, 32, qRgb(0, 255, 0)), true);
    segment.writeRegion(4, 4, solid(8, 8, qRgb(0, 0, 255)), QSize(64, 32), true);
    // Cut at the frame's right edge.
    segment.writeRegion(60, 20, solid(8, 4, qRgb(255, 255, 0)), QSize(64, 32), true);
    QFile done(qEnvironmentVariable("ZV_SEGMENT_DONE"));
    if (!done.open(QIODevice::WriteOnly))
        return 6;
    done.close();
    // Stays attached until the reader has taken both frames.
    if (!poll([&] { return taken(key, 0) && taken(key, ZPageSegment::BufferBytes); }))
        return 5;
    return 0;
}
const zvtest::ChildRole pageWriter("page-writer", writePages);

// The capture writer: two first frames, then frames as fast as the reader takes them.
int writeCaptures()
{
    ZCaptureSegment segment(qEnvironmentVariable("ZV_SEGMENT_KEY"));
    if (!segment.create())
        return 3;
    segment.writeFirst(solid(40, 20, qRgb(1, 0, 0)), solid(40, 20, qRgb(2, 0, 0)));
    for (int value = 3; value <= 8; ++value) {
        const QImage frame = value == 8 ? solid(ZCaptureSegment::MaxWidth, ZCaptureSegment::MaxHeight, qRgb(8, 9, 10))
                                        : solid(40 + value, 20, qRgb(value, 0, 0));
        if (!poll([&] { return segment.write(frame); }))
            return 4;
    }
    return poll([&] { return segment.write(solid(4, 4, qRgb(99, 0, 0))); }) ? 0 : 5;
}
const zvtest::ChildRole captureWriter("capture-writer", writeCaptures);

QString doneFile(const QString &key)
{
    return zvtest::privateRoot() + QStringLiteral("/segment-") + QString::number(qHash(key)) + QStringLiteral(".done");
}

std::unique_ptr<QProcess> startWriter(const char *role, const QString &key)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), QString::fromLatin1(role));
    environment.insert(QStringLiteral("ZV_SEGMENT_KEY"), key);
    environment.insert(QStringLiteral("ZV_SEGMENT_DONE"), doneFile(key));
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start(QCoreApplication::applicationFilePath(), QStringList());
    return child;
}

QRgb pixel(const ZPageSegment::Frame &frame, int x, int y)
{
    // Relative to the frame's own origin.
    const uchar *origin = frame.pixels - (qint64(frame.rect.y()) * frame.width + frame.rect.x()) * 4;
    return qFromLittleEndian<quint32>(origin + (qint64(y) * frame.width + x) * 4);
}
} // namespace

TEST(Segments, APageWrittenByOneProcessIsReadByAnotherInOrderWithItsChangedRectangle)
{
    const QString key = QUuid::createUuid().toString();
    std::unique_ptr<QProcess> child = startWriter("page-writer", key);
    ASSERT_TRUE(child->waitForStarted(10000));
    ZPageSegment reader(key);
    ASSERT_TRUE(zvtest::waitUntil([&] { return reader.attach(); }, 20000)) << reader.errorString().toStdString();
    ZPageSegment::Frame first;
    ASSERT_TRUE(zvtest::waitUntil([&] { return (first = reader.read()).kind != ZPageSegment::Frame::Nothing; }, 20000));
    ASSERT_EQ(first.kind, ZPageSegment::Frame::Copied);
    EXPECT_EQ(first.buffer, 0);
    EXPECT_EQ(QSize(first.width, first.height), QSize(64, 32));
    EXPECT_EQ(pixel(first, 63, 31), qRgb(255, 0, 0));
    EXPECT_EQ(reader.expectedBuffer(), 1);

    // Read once the writer has written its whole frame and both regions.
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFile::exists(doneFile(key)); }, 20000));
    const ZPageSegment::Frame whole = reader.read();
    EXPECT_EQ(whole.kind, ZPageSegment::Frame::Direct);
    EXPECT_EQ(whole.buffer, 1);
    EXPECT_EQ(whole.rect, QRect(0, 0, 64, 32));
    EXPECT_EQ(pixel(whole, 10, 10), qRgb(0, 255, 0));
    ZPageSegment::Frame regions = reader.read();
    ASSERT_EQ(regions.kind, ZPageSegment::Frame::Direct);
    EXPECT_EQ(regions.buffer, 0);
    EXPECT_EQ(regions.rect, QRect(4, 4, 60, 20)) << "the bounding box of both regions";
    EXPECT_EQ(regions.stride, 64 * 4);
    EXPECT_EQ(pixel(regions, 4, 4), qRgb(0, 0, 255));
    EXPECT_EQ(pixel(regions, 63, 23), qRgb(255, 255, 0));
    EXPECT_EQ(pixel(regions, 30, 6), 0u) << "covered by neither region: transparent";
    EXPECT_EQ(pixel(regions, 0, 0), qRgb(255, 0, 0)) << "outside the rectangle the older frame stays";
    EXPECT_EQ(reader.read().kind, ZPageSegment::Frame::Nothing) << "nothing new twice";
    EXPECT_EQ(reader.read().kind, ZPageSegment::Frame::Nothing);
    ASSERT_TRUE(child->waitForFinished(20000));
    EXPECT_EQ(child->exitCode(), 0);
}

TEST(Segments, CaptureFramesAlternateInLockStepUpToAFullBuffer)
{
    const QString key = QUuid::createUuid().toString();
    std::unique_ptr<QProcess> child = startWriter("capture-writer", key);
    ASSERT_TRUE(child->waitForStarted(10000));
    ZCaptureSegment reader(key);
    ASSERT_TRUE(zvtest::waitUntil([&] { return reader.attach(); }, 20000));
    QList<int> seen;
    while (seen.size() < 8) {
        ASSERT_TRUE(zvtest::waitUntil([&] { return reader.read(); }, 20000)) << seen.size();
        const QImage frame = reader.frameImage();
        seen << qRed(frame.pixel(0, 0));
        if (seen.size() > 2 && seen.last() < 8)
            EXPECT_EQ(frame.width(), 40 + seen.last());
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "every frame once, in order";
    EXPECT_EQ(reader.frameSize(), QSize(ZCaptureSegment::MaxWidth, ZCaptureSegment::MaxHeight));
    const QByteArray &bytes = reader.frameBytes();
    ASSERT_EQ(bytes.size(), ZCaptureSegment::BufferBytes - ZCaptureSegment::HeaderBytes);
    EXPECT_EQ(uchar(bytes.at(bytes.size() - 4)), 10) << "blue of the buffer's last pixel";
    EXPECT_EQ(uchar(bytes.at(bytes.size() - 2)), 8);
    ASSERT_TRUE(zvtest::waitUntil([&] { return reader.read(); }, 20000));
    ASSERT_TRUE(child->waitForFinished(20000));
    EXPECT_EQ(child->exitCode(), 0);
}

// A writer that lies in its header: nothing is handed on, and the buffer counts as taken.
// A reader that joins between the segment's making and the first frame waits for that frame
TEST(Segments, AReaderThatJoinsBeforeTheFirstFrameGetsThatFrame)
{
    const QString key = QUuid::createUuid().toString();
    ZPageSegment writer(key);
    ASSERT_TRUE(writer.create());
    ZPageSegment reader(key);
    ASSERT_TRUE(reader.attach());
    EXPECT_EQ(reader.read().kind, ZPageSegment::Frame::Nothing);
    EXPECT_EQ(reader.expectedBuffer(), 0);
    ASSERT_TRUE(writer.writeFirst(solid(16, 8, qRgb(255, 0, 0)), false));
    const ZPageSegment::Frame first = reader.read();
    ASSERT_EQ(first.kind, ZPageSegment::Frame::Copied);
    EXPECT_EQ(first.buffer, 0);
    EXPECT_EQ(pixel(first, 15, 7), qRgb(255, 0, 0));
}

// A reader that joins in the moment between the segment's making (all zero) and the writer's
// marking of its buffers reads nothing yet and still gets the first frame, on either segment
TEST(Segments, AReaderThatJoinsAnUnmarkedSegmentWaitsForTheFirstFrame)
{
    {
        QString key;
        QSharedMemory made;
        ASSERT_TRUE(createFresh(made, &key, int(2 * ZPageSegment::BufferBytes))) << qPrintable(made.errorString());
        memset(made.data(), 0, size_t(made.size()));
        ZPageSegment reader(key);
        ASSERT_TRUE(reader.attach());
        EXPECT_EQ(reader.read().kind, ZPageSegment::Frame::Nothing);
        EXPECT_EQ(reader.expectedBuffer(), 0);
        EXPECT_EQ(static_cast<const uchar *>(made.constData())[0], 0) << "not marked taken by the reader";
        ZPageSegment writer(key);
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.writeFirst(solid(16, 8, qRgb(255, 0, 0)), false));
        const ZPageSegment::Frame first = reader.read();
        ASSERT_EQ(first.kind, ZPageSegment::Frame::Copied);
        EXPECT_EQ(first.buffer, 0);
        EXPECT_EQ(pixel(first, 15, 7), qRgb(255, 0, 0));
    }
    QString key;
    QSharedMemory made;
    ASSERT_TRUE(createFresh(made, &key, int(2 * ZCaptureSegment::BufferBytes))) << qPrintable(made.errorString());
    memset(made.data(), 0, size_t(made.size()));
    ZCaptureSegment reader(key);
    ASSERT_TRUE(reader.attach());
    bool refused = true;
    EXPECT_FALSE(reader.read(&refused));
    EXPECT_FALSE(refused);
    ZCaptureSegment writer(key);
    ASSERT_TRUE(writer.create());
    ASSERT_TRUE(writer.writeFirst(solid(8, 4, qRgb(1, 0, 0)), solid(8, 4, qRgb(2, 0, 0))));
    ASSERT_TRUE(reader.read(&refused));
    EXPECT_EQ(qRed(reader.frameImage().pixel(0, 0)), 1) << "the first of the two first frames";
}

// A whole frame drawn straight into the segment (as the page player draws its view) is taken by
// no reader while it is drawn, and is whole when it is taken
TEST(Segments, AFrameBeingDrawnIsNotTakenUntilItIsWhole)
{
    const QString key = QUuid::createUuid().toString();
    ZPageSegment writer(key);
    ASSERT_TRUE(writer.create());
    ZPageSegment reader(key);
    ASSERT_TRUE(reader.attach());
    ASSERT_TRUE(writer.writeFirst(solid(16, 8, qRgb(255, 0, 0)), false));
    ASSERT_TRUE(writer.writeWhole(solid(16, 8, qRgb(0, 255, 0)), false));
    EXPECT_EQ(writer.currentBuffer(), 1);
    // Buffer 0 is not taken yet: the next frame is drawn into buffer 1 again
    QList<ZPageSegment::Frame::Kind> seen;
    QRgb first = 0;
    ASSERT_TRUE(writer.drawWhole(QSize(16, 8), false, false, [&](uchar *pixels) {
        const ZPageSegment::Frame before = reader.read();
        seen << before.kind;
        first = before.kind == ZPageSegment::Frame::Copied ? pixel(before, 8, 4) : 0;
        QImage half(pixels, 16, 8, 16 * 4, QImage::Format_ARGB32);
        half.fill(qRgb(0, 0, 255));
        seen << reader.read().kind;
    }));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0), ZPageSegment::Frame::Copied) << "buffer 0 is whole";
    EXPECT_EQ(first, qRgb(255, 0, 0));
    EXPECT_EQ(seen.at(1), ZPageSegment::Frame::Nothing) << "buffer 1 is being drawn";
    const ZPageSegment::Frame drawn = reader.read();
    ASSERT_EQ(drawn.kind, ZPageSegment::Frame::Copied);
    EXPECT_EQ(drawn.buffer, 1);
    EXPECT_EQ(pixel(drawn, 15, 7), qRgb(0, 0, 255));
}

TEST(Segments, HeadersOutOfBoundsHandNothingOn)
{
    struct Case
    {
        int width, height, x, y, rectWidth, rectHeight;
        bool whole;
    };
    const QList<Case> cases = {{7681, 10, 0, 0, 1, 1, true},  {10, 4321, 0, 0, 1, 1, true}, {0, 10, 0, 0, 0, 0, true},
                               {-5, 10, 0, 0, 1, 1, true},    {100, 100, 90, 0, 20, 5, false},
                               {100, 100, -1, 0, 5, 5, false}, {100, 100, 0, 99, 5, 2, false},
                               // Sums past the integer range must not wrap into the frame.
                               {100, 100, INT_MAX, 0, INT_MAX, 1, false}, {100, 100, 0, INT_MAX - 2, 1, 4, false},
                               {100, 100, 50, 0, INT_MIN, 1, false}};
    for (const Case &c : cases) {
        const QString key = QUuid::createUuid().toString();
        ZPageSegment writer(key);
        ASSERT_TRUE(writer.create());
        writer.writeFirst(solid(100, 100, qRgb(1, 2, 3)), true);
        QSharedMemory raw(key);
        ASSERT_TRUE(raw.attach());
        auto *header = static_cast<uchar *>(raw.data());
        header[1] = c.whole ? 1 : 0;
        const int fields[][2] = {{4, c.width}, {8, c.height}, {12, c.x}, {16, c.y}, {20, c.rectWidth}, {24, c.rectHeight}};
        for (const auto &field : fields)
            qToLittleEndian<qint32>(field[1], header + field[0]);
        ZPageSegment reader(key);
        ASSERT_TRUE(reader.attach());
        EXPECT_EQ(reader.read().kind, ZPageSegment::Frame::Refused) << c.width << "x" << c.height << " " << c.x << "," << c.y;
        EXPECT_EQ(header[0], 1) << "marked taken";
        EXPECT_EQ(reader.expectedBuffer(), 1);
    }
    const QString key = QUuid::createUuid().toString();
    ZCaptureSegment writer(key);
    ASSERT_TRUE(writer.create());
    ASSERT_TRUE(writer.writeFirst(solid(8, 8, qRgb(1, 0, 0)), solid(8, 8, qRgb(2, 0, 0))));
    QSharedMemory raw(key);
    ASSERT_TRUE(raw.attach());
    qToLittleEndian<qint32>(3841, static_cast<uchar *>(raw.data()) + 1);
    ZCaptureSegment reader(key);
    ASSERT_TRUE(reader.attach());
    bool refused = false;
    EXPECT_FALSE(reader.read(&refused));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(reader.read(&refused)) << "the other buffer is next";
    EXPECT_FALSE(refused);
    EXPECT_FALSE(writer.write(solid(3841, 10, 0))) << "the writer keeps within the capacity too";
}

TEST(Segments, AFullSizePageFillsItsBufferToTheLastByte)
{
    const QString key = QUuid::createUuid().toString();
    ZPageSegment writer(key);
    ASSERT_TRUE(writer.create());
    QImage frame = solid(ZPageSegment::MaxWidth, ZPageSegment::MaxHeight, qRgba(1, 2, 3, 4));
    frame.setPixel(ZPageSegment::MaxWidth - 1, ZPageSegment::MaxHeight - 1, qRgba(9, 8, 7, 6));
    ASSERT_TRUE(writer.writeFirst(frame, false));
    EXPECT_FALSE(writer.writeWhole(solid(ZPageSegment::MaxWidth + 1, 1, 0), false)) << "refused above the capacity";
    ZPageSegment reader(key);
    ASSERT_TRUE(reader.attach());
    const ZPageSegment::Frame read = reader.read();
    ASSERT_EQ(read.kind, ZPageSegment::Frame::Copied);
    EXPECT_EQ(pixel(read, ZPageSegment::MaxWidth - 1, ZPageSegment::MaxHeight - 1), qRgba(9, 8, 7, 6));
    EXPECT_EQ(ZPageSegment::SegmentBytes, 265420856);
    EXPECT_EQ(ZCaptureSegment::SegmentBytes, 66355218);
}

// A writer faster than its reader drops frames but never hands them over out of order.
TEST(Segments, AFastPageWriterDropsFramesButKeepsTheirOrder)
{
    const QString key = QUuid::createUuid().toString();
    ZPageSegment writer(key);
    ASSERT_TRUE(writer.create());
    ZPageSegment reader(key);
    ASSERT_TRUE(reader.attach());
    writer.writeFirst(solid(16, 16, qRgb(0, 0, 0)), false);
    QList<int> seen;
    for (int value = 1; value <= 40; ++value) {
        writer.writeWhole(solid(16, 16, qRgb(value, 0, 0)), false);
        if (value % 3 == 0) {
            const ZPageSegment::Frame frame = reader.read();
            if (frame.kind == ZPageSegment::Frame::Copied)
                seen << qRed(pixel(frame, 0, 0));
        }
    }
    ASSERT_GT(seen.size(), 5);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "in order";
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no frame twice";
}
