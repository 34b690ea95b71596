#include "caudiovolume.h"

#include <alsa/asoundlib.h>

namespace {
const char *const audioVolumeControls[] = {"Master", "Speaker", "PCM"};

// ALSA reports its own errors on stderr; the caller gets them through lastError
void audioVolumeQuietErrors(const char *, int, const char *, int, const char *, ...) {}

class AlsaVolumeControl : public CAudioVolume::Control
{
public:
    AlsaVolumeControl(snd_mixer_t *mixer, snd_mixer_elem_t *element) : m_mixer(mixer), m_element(element) {}
    ~AlsaVolumeControl() override
    {
        snd_mixer_close(m_mixer);
        snd_lib_error_set_handler(nullptr);
    }
    void range(long *minimum, long *maximum) override
    {
        snd_mixer_selem_get_playback_volume_range(m_element, minimum, maximum);
    }
    int volume(long *value) override
    {
        return snd_mixer_selem_get_playback_volume(m_element, SND_MIXER_SCHN_FRONT_LEFT, value);
    }
    int setVolume(long value) override { return snd_mixer_selem_set_playback_volume_all(m_element, value); }
    bool hasSwitch() override { return snd_mixer_selem_has_playback_switch(m_element) != 0; }
    int switchState(int *on) override
    {
        return snd_mixer_selem_get_playback_switch(m_element, SND_MIXER_SCHN_FRONT_LEFT, on);
    }
    int setSwitch(int on) override { return snd_mixer_selem_set_playback_switch_all(m_element, on); }

private:
    snd_mixer_t *m_mixer;
    snd_mixer_elem_t *m_element;
};
} // namespace

CAudioVolume::CAudioVolume(const std::string &card, Opener opener)
    : m_card(card), m_opener(opener ? std::move(opener) : Opener(&CAudioVolume::openAlsaControl))
{
}

CAudioVolume::~CAudioVolume() = default;

uint32_t CAudioVolume::controlValue(int32_t volume, uint32_t maximum, int32_t scale)
{
    if (scale == 0)
        return 0;
    return static_cast<uint32_t>(volume) * maximum / static_cast<uint32_t>(scale);
}

void CAudioVolume::setCard(const std::string &card)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_card = card;
}

std::string CAudioVolume::card() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_card;
}

std::string CAudioVolume::lastError() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

std::unique_ptr<CAudioVolume::Control> CAudioVolume::openAlsaControl(const std::string &card, std::string *error)
{
    snd_lib_error_set_handler(audioVolumeQuietErrors);
    snd_mixer_t *mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) {
        *error = "no sound mixer";
        snd_lib_error_set_handler(nullptr);
        return nullptr;
    }
    int err = snd_mixer_attach(mixer, card.c_str());
    if (err >= 0)
        err = snd_mixer_selem_register(mixer, nullptr, nullptr);
    if (err >= 0)
        err = snd_mixer_load(mixer);
    if (err < 0) {
        *error = "no sound mixer \"" + card + "\": " + snd_strerror(err);
        snd_mixer_close(mixer);
        snd_lib_error_set_handler(nullptr);
        return nullptr;
    }
    for (const char *name : audioVolumeControls) {
        snd_mixer_selem_id_t *id = nullptr;
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, name);
        snd_mixer_elem_t *candidate = snd_mixer_find_selem(mixer, id);
        if (candidate && snd_mixer_selem_has_playback_volume(candidate))
            return std::make_unique<AlsaVolumeControl>(mixer, candidate);
    }
    *error = "no loudspeaker volume control on \"" + card + "\"";
    snd_mixer_close(mixer);
    snd_lib_error_set_handler(nullptr);
    return nullptr;
}

bool CAudioVolume::withControl(int32_t lineKind, const std::function<bool(Control &, std::string *)> &work)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastError.clear();
    if (lineKind != 0) {
        m_lastError = "unknown line kind";
        return false;
    }
    std::string error;
    std::unique_ptr<Control> control = m_opener(m_card, &error);
    if (!control) {
        m_lastError = error.empty() ? "no sound mixer \"" + m_card + "\"" : error;
        return false;
    }
    if (!work(*control, &error)) {
        m_lastError = error;
        return false;
    }
    return true;
}

bool CAudioVolume::SetLineVolume(int32_t lineKind, int32_t volume)
{
    return withControl(lineKind, [&](Control &control, std::string *error) {
        long minimum = 0;
        long maximum = 0;
        control.range(&minimum, &maximum);
        const uint32_t value = controlValue(volume, static_cast<uint32_t>(maximum), m_scale);
        // The control refuses what lies outside its range
        if (maximum < 0 || static_cast<long>(value) < minimum || static_cast<long>(value) > maximum) {
            *error = "volume outside the control's range";
            return false;
        }
        if (const int err = control.setVolume(static_cast<long>(value)); err < 0) {
            *error = std::string("volume refused: ") + snd_strerror(err);
            return false;
        }
        return true;
    });
}

bool CAudioVolume::GetLineVolume(int32_t lineKind, int32_t *volume)
{
    return withControl(lineKind, [&](Control &control, std::string *error) {
        long minimum = 0;
        long maximum = 0;
        control.range(&minimum, &maximum);
        long value = 0;
        if (const int err = control.volume(&value); err < 0) {
            *error = std::string("volume unreadable: ") + snd_strerror(err);
            return false;
        }
        if (maximum <= 0) {
            *error = "the control has no volume range";
            return false;
        }
        if (volume)
            *volume = static_cast<int32_t>((static_cast<int64_t>(value) * m_scale + maximum / 2) / maximum);
        return true;
    });
}

bool CAudioVolume::SetLineMute(int32_t lineKind, bool mute)
{
    return withControl(lineKind, [&](Control &control, std::string *error) {
        if (!control.hasSwitch()) {
            *error = "the loudspeaker control has no mute switch";
            return false;
        }
        if (const int err = control.setSwitch(mute ? 0 : 1); err < 0) {
            *error = std::string("mute refused: ") + snd_strerror(err);
            return false;
        }
        return true;
    });
}

bool CAudioVolume::GetLineMute(int32_t lineKind, bool *mute)
{
    return withControl(lineKind, [&](Control &control, std::string *error) {
        if (!control.hasSwitch()) {
            *error = "the loudspeaker control has no mute switch";
            return false;
        }
        int on = 1;
        if (const int err = control.switchState(&on); err < 0) {
            *error = std::string("mute unreadable: ") + snd_strerror(err);
            return false;
        }
        if (mute)
            *mute = on == 0;
        return true;
    });
}
