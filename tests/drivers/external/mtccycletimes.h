#pragma once

#include <QByteArray>
#include <QList>

#include "model/project/timecode/mtcpacket.h"

namespace mtctest {

// What the program sent but its loop-back probe (a System Reset on every output, each time the
// list of outputs changes): the time code and its start and stop.
inline QList<QByteArray> withoutLoopProbes(const QList<QByteArray> &messages)
{
    QList<QByteArray> sent;
    for (const QByteArray &m : messages) {
        if (m != QByteArray(1, char(0xFF)))
            sent << m;
    }
    return sent;
}

// The times told by whole cycles of quarter frames (pieces 0 to 7 in a row), in order; a piece 0
// out of turn starts a new cycle.
inline QList<MTCPacket> cycleTimes(const QList<QByteArray> &messages)
{
    QList<MTCPacket> times;
    int next = 0;
    int data[8] = {};
    for (const QByteArray &m : messages) {
        if (m.size() != 2 || quint8(m.at(0)) != 0xF1) {
            next = 0;
            continue;
        }
        const int piece = (quint8(m.at(1)) >> 4) & 7;
        if (piece != next) {
            next = piece == 0 ? 1 : 0;
            if (piece == 0)
                data[0] = quint8(m.at(1)) & 0x0F;
            continue;
        }
        data[piece] = quint8(m.at(1)) & 0x0F;
        if (++next < 8)
            continue;
        next = 0;
        MTCPacket p;
        p.frame = quint8(data[0] | (data[1] << 4));
        p.sec = quint8(data[2] | (data[3] << 4));
        p.min = quint8(data[4] | (data[5] << 4));
        p.hour = quint8(data[6] | ((data[7] & 1) << 4));
        p.fpsType = (data[7] >> 1) & 3;
        times << p;
    }
    return times;
}

} // namespace mtctest
