#include "drivers/external/ltc/ltcdecoder.h"

namespace {

// Shared by every decoder: the rate code of frames before the next wrap to frame 0, and the
// highest frame number before it
int s_lastRate = 3;
int s_lastFrame = 0;

constexpr quint16 kSyncWord = 0x3FFD;

} // namespace

void LtcDecoder::resetRateState()
{
    s_lastRate = 3;
    s_lastFrame = 0;
}

void LtcDecoder::feed(quint8 sample)
{
    const int s = sample;
    m_low = kMid + (m_low - kMid) * 15 / 16;
    m_high = kMid + (m_high - kMid) * 15 / 16;
    if (s < m_low)
        m_low = s;
    if (s > m_high)
        m_high = s;

    const bool transition = m_level == 0 ? s < kMid + (m_low - kMid) * 8 / 16 : s > kMid + (m_high - kMid) * 8 / 16;
    if (!transition) {
        ++m_samples;
        return;
    }
    const bool whole = m_samples > m_longThreshold;
    const int interval = whole ? m_samples : 2 * m_samples;
    if (interval > 4 * m_average) {
        // A gap: the frame so far is dropped (its last edge after a pause would tell an old time
        // as new), the bit period stays, and the next bit starts in phase
        m_bitCount = 0;
        m_shift = 0;
        m_phase = 1;
        m_previousLevel = m_level;
    } else {
        halfBit();
        if (whole)
            halfBit();
        m_average = (3 * m_average + interval) / 4;
        m_longThreshold = int(3 * m_average / 4);
    }
    m_level = 1 - m_level;
    m_samples = 1;
}

void LtcDecoder::halfBit()
{
    if (m_level == m_previousLevel) {
        m_phase = 1;
        pushBit(0);
    } else {
        m_phase = 1 - m_phase;
        if (m_phase == 1)
            pushBit(1);
    }
    m_previousLevel = m_level;
}

void LtcDecoder::pushBit(int bit)
{
    if (m_bitCount == 0)
        m_frameBits.reset();
    if (bit)
        m_frameBits.set(size_t(m_bitCount % 80));
    m_shift = quint16((m_shift << 1) | (bit & 1));
    ++m_bitCount;
    if (m_shift == kSyncWord) {
        if (m_bitCount == 80) {
            decodeFrame();
            m_ready = true;
        }
        m_shift = 0;
        m_bitCount = 0;
    }
}

int LtcDecoder::frameBits(int first, int count) const
{
    int value = 0;
    for (int k = 0; k < count; ++k)
        value |= int(m_frameBits.test(size_t(first + k))) << k;
    return value;
}

void LtcDecoder::decodeFrame()
{
    TCPacket packet;
    packet.frame = quint8(frameBits(0, 4) + 10 * frameBits(8, 2));
    packet.sec = quint8(frameBits(16, 4) + 10 * frameBits(24, 3));
    packet.min = quint8(frameBits(32, 4) + 10 * frameBits(40, 3));
    packet.hour = quint8(frameBits(48, 4) + 10 * frameBits(56, 2));
    if (packet.frame != 0) {
        packet.fpsType = s_lastRate;
        s_lastFrame = packet.frame;
    } else {
        // The frame number wrapped: the highest one before tells the rate
        switch (s_lastFrame) {
        case 23: s_lastRate = 0; break;
        case 24: s_lastRate = 1; break;
        case 29: s_lastRate = 3; break;
        default: s_lastRate = -1; break;
        }
        packet.fpsType = s_lastRate;
    }
    m_time = packet;
}
