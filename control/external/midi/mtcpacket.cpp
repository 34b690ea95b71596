#include "mtcpacket.h"

#include <QByteArray>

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
