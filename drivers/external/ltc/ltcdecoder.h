#pragma once

#include <QtGlobal>
#include <bitset>

#include "model/project/timecode/mtcpacket.h"
#include "base/core/zglobal.h"

// One linear timecode: the rate code (0 = 24, 1 = 25, 3 = 30 fps, -1 unknown; 29.97 fps is never
// told apart from 30 here) and the time, in the record of MIDI timecode.
using TCPacket = MTCPacket;

// The decoder of one audio channel: 8-bit unsigned samples of a biphase-mark linear timecode in,
// 80-bit frames out. Envelope followers with hysteresis find the transitions, a running average
// of the bit period tells whole from half periods, and the sync word closes each frame. One
// thread at a time: the rate code is derived from the highest frame number seen by any decoder of
// the process (rateState), which only the audio-input thread writes.
class ZV_EXPORT LtcDecoder
{
public:
    // Takes one sample; afterwards ready() tells whether it closed a frame.
    void feed(quint8 sample);
    // A decoded frame waits to be taken.
    bool ready() const { return m_ready; }
    // The last decoded frame.
    TCPacket time() const { return m_time; }
    // The frame has been taken.
    void clearReady() { m_ready = false; }
    // Samples were skipped: the frame under way is dropped, the next one is read from its start
    // (bits from both sides of the gap would make a frame of pieces).
    void dropFrame()
    {
        m_bitCount = 0;
        m_shift = 0;
    }

    // The shared rate state: the last rate code (3 at first) and the last non-zero frame number.
    static void resetRateState();

private:
    void halfBit();
    void pushBit(int bit);
    void decodeFrame();
    int frameBits(int first, int count) const;

    static constexpr int kMid = 128;
    int m_low = kMid;
    int m_high = kMid;
    int m_level = 0;
    int m_previousLevel = 0;
    int m_phase = 1;
    int m_samples = 0;
    double m_average = 20.0;
    int m_longThreshold = 15;
    int m_bitCount = 0;
    std::bitset<80> m_frameBits;
    quint16 m_shift = 0;
    TCPacket m_time;
    bool m_ready = false;
};
