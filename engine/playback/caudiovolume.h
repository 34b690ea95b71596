#pragma once

#include <cstdint>
#include <string>

// The machine's loudspeaker volume, through ALSA's mixer (card "default", the first of the
// playback controls "Master", "Speaker", "PCM" that has a volume).
class CAudioVolume
{
public:
    // card: the ALSA mixer to open ("default", "hw:0", ...).
    explicit CAudioVolume(const std::string &card = "default");
    virtual ~CAudioVolume();

    // Sets the volume control of line kind 0 (the loudspeakers) to volume / scale of its maximum.
    // False when there is no mixer, no such control, or the control refuses the value.
    bool SetLineVolume(int32_t lineKind, int32_t volume);

    // volume x maximum / scale in unsigned 32-bit arithmetic (50 of 100 with maximum 65535 gives
    // 32767); the control's minimum is not used.
    static uint32_t controlValue(int32_t volume, uint32_t maximum, int32_t scale);

    int32_t scale() const { return m_scale; }
    // Why the last SetLineVolume failed; empty after a success.
    const std::string &lastError() const { return m_lastError; }

private:
    std::string m_card;
    int32_t m_scale = 100;
    std::string m_lastError;
};
