#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The machine's loudspeaker volume, through ALSA's mixer (card "default", the first of the
// playback controls "Master", "Speaker", "PCM" that has a volume). Any thread; each call opens
// the mixer and closes it again.
class CAudioVolume
{
public:
    // The loudspeaker control of an opened mixer. Results are ALSA's (negative: error).
    class Control
    {
    public:
        virtual ~Control() = default;
        virtual void range(long *minimum, long *maximum) = 0;
        virtual int volume(long *value) = 0;
        virtual int setVolume(long value) = 0;
        // Whether the control has a playback switch (the mute); on = 1 sounds, 0 is muted.
        virtual bool hasSwitch() = 0;
        virtual int switchState(int *on) = 0;
        virtual int setSwitch(int on) = 0;
    };
    // Opens the loudspeaker control of the mixer card: null with the reason in *error.
    using Opener = std::function<std::unique_ptr<Control>(const std::string &card, std::string *error)>;

    // card: the ALSA mixer to open ("default", "hw:0", ...); opener: ALSA's unless given.
    explicit CAudioVolume(const std::string &card = "default", Opener opener = {});
    virtual ~CAudioVolume();

    // Sets the volume control of line kind 0 (the loudspeakers) to volume / scale of its maximum.
    // False when there is no mixer, no such control, or the control refuses the value.
    bool SetLineVolume(int32_t lineKind, int32_t volume);
    // The control's value in the same scale (rounded); false as above.
    bool GetLineVolume(int32_t lineKind, int32_t *volume);
    // Mutes or unmutes the loudspeakers through the control's playback switch; false when there
    // is no mixer, control or switch, or the switch refuses.
    bool SetLineMute(int32_t lineKind, bool mute);
    bool GetLineMute(int32_t lineKind, bool *mute);

    // volume x maximum / scale in unsigned 32-bit arithmetic (50 of 100 with maximum 65535 gives
    // 32767); the control's minimum is not used.
    static uint32_t controlValue(int32_t volume, uint32_t maximum, int32_t scale);

    int32_t scale() const { return m_scale; }
    // The mixer card the calls open.
    void setCard(const std::string &card);
    std::string card() const;
    // Why the last call failed; empty after a success.
    std::string lastError() const;

    // The loudspeaker control of an ALSA mixer card.
    static std::unique_ptr<Control> openAlsaControl(const std::string &card, std::string *error);

private:
    // Opens the control for line kind 0 and runs work on it; false with m_lastError set when the
    // control cannot be opened or work answers false.
    bool withControl(int32_t lineKind, const std::function<bool(Control &, std::string *)> &work);

    mutable std::mutex m_lock;
    std::string m_card;
    Opener m_opener;
    int32_t m_scale = 100;
    std::string m_lastError;
};
