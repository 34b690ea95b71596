#include "drivers/external/midi/mtcparser.h"

void MTCParser::parse(const QByteArray &bytes)
{
    for (char b : bytes)
        parseByte(quint8(b));
}

void MTCParser::parseByte(quint8 b)
{
    switch (m_state) {
    case 0:
        switch (b) {
        case 0xF0: m_state = 1; break;
        case 0xF1: m_state = 10; break;
        case 0xFA: m_type = MTC_Start; m_ready = true; break;
        case 0xFB: m_type = MTC_Continue; m_ready = true; break;
        case 0xFC: m_type = MTC_Stop; m_ready = true; break;
        case 0xFF: m_type = MTC_Reset; m_ready = true; break;
        default: break;
        }
        break;
    // The full-frame header F0 7F 7F 01 01: only the device id 7F ("all call")
    case 1: m_state = b == 0x7F ? 2 : 0; break;
    case 2: m_state = b == 0x7F ? 3 : 0; break;
    case 3: m_state = b == 0x01 ? 4 : 0; break;
    case 4: m_state = b == 0x01 ? 5 : 0; break;
    case 5:
        m_full.fpsType = (b >> 5) & 3;
        m_full.hour = b & 0x1F;
        m_state = 6;
        break;
    case 6: m_full.min = b; m_state = 7; break;
    case 7: m_full.sec = b; m_state = 8; break;
    case 8: m_full.frame = b; m_state = 9; break;
    case 9:
        if (b == 0xF7) {
            m_time = m_full;
            m_full = MTCPacket();
            m_type = MTC_FullFrame;
            m_ready = m_time.isValid();
        }
        m_state = 0;
        break;
    case 10: quarterFrame(b); break;
    default: m_state = 0; break;
    }
}

void MTCParser::quarterFrame(quint8 d)
{
    const int piece = (d >> 4) & 7;
    const quint8 nibble = d & 0x0F;
    switch (piece) {
    case 0: m_pieces.frame |= nibble; break;
    case 1: m_pieces.frame |= quint8((d & 1) << 4); break;
    case 2: m_pieces.sec |= nibble; break;
    case 3: {
        MTCPacket ahead = m_time;
        ahead.nextFrame();
        ahead.nextFrame();
        if (m_pieces.frame == ahead.frame) {
            m_time.nextFrame();
            m_type = MTC_Frame;
            m_ready = m_time.isValid();
        }
        m_pieces.sec |= quint8((d & 3) << 4);
        break;
    }
    case 4: m_pieces.min |= nibble; break;
    case 5: m_pieces.min |= quint8((d & 3) << 4); break;
    case 6: m_pieces.hour |= nibble; break;
    case 7:
        m_pieces.hour |= quint8((d & 1) << 4);
        m_pieces.fpsType = (d >> 1) & 3;
        m_type = MTC_Frame;
        m_time = m_pieces;
        m_pieces = MTCPacket();
        m_ready = m_time.isValid();
        break;
    default: break;
    }
    m_state = 0;
    if (piece != 3 && piece != 7 && m_time.isValid()) {
        m_quarter = m_time;
        m_quarter.frame = quint8(m_time.frame * 4 + (piece & 3));
        m_type = MTC_QuarterFrame;
        m_ready = m_quarter.isValid(120);
    }
}
