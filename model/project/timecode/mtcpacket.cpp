#include "model/project/timecode/mtcpacket.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>

void MTCPacket::nextFrame()
{
    const int last = fpsType == 0 ? 23 : fpsType == 1 ? 24 : 29;
    if (frame < last) {
        ++frame;
        return;
    }
    frame = 0;
    const int t = hour * 3600 + min * 60 + sec + 1;
    hour = quint8(t / 3600);
    min = quint8((t % 3600) / 60);
    sec = quint8(t % 60);
}

namespace {

int lastFrameOf(int fpsType)
{
    return fpsType == 0 ? 23 : fpsType == 1 ? 24 : 29;
}

} // namespace

void MTCPacket::previousFrame()
{
    if (frame > 0) {
        --frame;
        return;
    }
    frame = quint8(lastFrameOf(fpsType));
    const int t = hour * 3600 + min * 60 + sec - 1;
    if (t < 0)
        return;
    hour = quint8(t / 3600);
    min = quint8((t % 3600) / 60);
    sec = quint8(t % 60);
}

MTCPacket MTCPacket::fromMilliseconds(int fpsType, qint64 ms)
{
    MTCPacket packet;
    packet.fpsType = fpsType;
    const qint64 seconds = ms / 1000;
    packet.hour = quint8(seconds / 3600);
    packet.min = quint8((seconds % 3600) / 60);
    packet.sec = quint8(seconds % 60);
    const double fps = fpsType >= 0 && fpsType <= 3 ? mtcFrameRate(fpsType) : 30.0;
    const int frame = int(std::lround(double(ms % 1000) * fps / 1000.0));
    packet.frame = quint8(std::min(frame, lastFrameOf(fpsType)));
    return packet;
}

qint64 MTCPacket::totalFrames() const
{
    const qint64 s = (qint64(hour) * 60 + min) * 60 + sec;
    switch (fpsType) {
    case 0: return s * 24 + frame;
    case 1: return s * 25 + frame;
    case 2: return qint64(std::trunc(double(s) * 29.97)) + frame;
    case 3: return s * 30 + frame;
    default: return qint64(frame) - 1;
    }
}

QString MTCPacket::toString() const
{
    if (!isValid())
        return QStringLiteral("--:--:--:---");
    const qint64 frameMs = qint64(std::trunc(frame * 1000.0 / mtcFrameRate(fpsType)));
    return msecsToTimeString(((qint64(hour) * 60 + min) * 60 + sec) * 1000 + frameMs);
}

double mtcFrameRate(int fpsType)
{
    switch (fpsType) {
    case 0: return 24;
    case 1: return 25;
    case 2: return 29.97;
    case 3: return 30;
    default: return 0;
    }
}

QString msecsToTimeString(qint64 ms)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg((ms % 3600000) / 60000, 2, 10, QLatin1Char('0'))
        .arg((ms % 60000) / 1000, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QByteArray mtcFullFrameMessage(const MTCPacket &packet)
{
    QByteArray bytes("\xF0\x7F\x7F\x01\x01", 5);
    bytes.append(char(((packet.fpsType & 3) << 5) | (packet.hour & 0x1F)));
    bytes.append(char(packet.min)).append(char(packet.sec)).append(char(packet.frame)).append(char(0xF7));
    return bytes;
}

QByteArray mtcQuarterFrameMessage(const MTCPacket &packet, int piece)
{
    QByteArray bytes(1, char(0xF1));
    int data = 0;
    switch (piece) {
    case 0: data = packet.frame & 0x0F; break;
    case 1: data = (packet.frame >> 4) & 1; break;
    case 2: data = packet.sec & 0x0F; break;
    case 3: data = (packet.sec >> 4) & 3; break;
    case 4: data = packet.min & 0x0F; break;
    case 5: data = (packet.min >> 4) & 3; break;
    case 6: data = packet.hour & 0x0F; break;
    case 7: data = ((packet.fpsType & 3) << 1) + ((packet.hour >> 4) & 1); break;
    default: return bytes;
    }
    bytes.append(char((piece << 4) + data));
    return bytes;
}

QByteArray mtcStartMessage()
{
    return QByteArray(1, char(0xFA));
}

QByteArray mtcContinueMessage()
{
    return QByteArray(1, char(0xFB));
}

QByteArray mtcStopMessage()
{
    return QByteArray(1, char(0xFC));
}

QByteArray mtcResetMessage()
{
    return QByteArray(1, char(0xFF));
}
