#pragma once

#include <QByteArray>

#include "model/project/timecode/mtcpacket.h"
#include "base/core/zglobal.h"

// The byte-wise MIDI timecode decoder: full-frame messages, quarter frames, start, continue, stop
// and system reset. After parse, isReady tells whether an event waits (messageType with timeCode
// or quarterTimeCode); the caller clears it. One thread at a time.
class ZV_EXPORT MTCParser
{
public:
    void parse(const QByteArray &bytes);
    void parseByte(quint8 b);

    bool isReady() const { return m_ready; }
    void clearReady() { m_ready = false; }
    int messageType() const { return m_type; }
    // The running time.
    MTCPacket timeCode() const { return m_time; }
    // The running time with the frame counted in quarter frames (frame x 4 + quarter).
    MTCPacket quarterTimeCode() const { return m_quarter; }

private:
    void quarterFrame(quint8 d);

    MTCPacket m_time;
    MTCPacket m_quarter{-1, 255, 255, 255, 255};
    MTCPacket m_full;
    MTCPacket m_pieces;
    int m_state = 0;
    int m_type = -1;
    bool m_ready = false;
};
