#include "caudiovolume.h"

#include <alsa/asoundlib.h>

namespace {
const char *const audioVolumeControls[] = {"Master", "Speaker", "PCM"};

// ALSA reports its own errors on stderr; the caller gets them through lastError
void audioVolumeQuietErrors(const char *, int, const char *, int, const char *, ...) {}
} // namespace

CAudioVolume::CAudioVolume(const std::string &card)
    : m_card(card)
{
}

CAudioVolume::~CAudioVolume() = default;

uint32_t CAudioVolume::controlValue(int32_t volume, uint32_t maximum, int32_t scale)
{
    if (scale == 0)
        return 0;
    return static_cast<uint32_t>(volume) * maximum / static_cast<uint32_t>(scale);
}

bool CAudioVolume::SetLineVolume(int32_t lineKind, int32_t volume)
{
    m_lastError.clear();
    if (lineKind != 0) {
        m_lastError = "unknown line kind";
        return false;
    }
    snd_lib_error_set_handler(audioVolumeQuietErrors);
    snd_mixer_t *mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) {
        m_lastError = "no sound mixer";
        snd_lib_error_set_handler(nullptr);
        return false;
    }
    bool done = false;
    int err = snd_mixer_attach(mixer, m_card.c_str());
    if (err >= 0)
        err = snd_mixer_selem_register(mixer, nullptr, nullptr);
    if (err >= 0)
        err = snd_mixer_load(mixer);
    if (err < 0) {
        m_lastError = "no sound mixer \"" + m_card + "\": " + snd_strerror(err);
    } else {
        snd_mixer_elem_t *element = nullptr;
        for (const char *control : audioVolumeControls) {
            snd_mixer_selem_id_t *id = nullptr;
            snd_mixer_selem_id_alloca(&id);
            snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_selem_id_set_name(id, control);
            snd_mixer_elem_t *candidate = snd_mixer_find_selem(mixer, id);
            if (candidate && snd_mixer_selem_has_playback_volume(candidate)) {
                element = candidate;
                break;
            }
        }
        if (!element) {
            m_lastError = "no loudspeaker volume control on \"" + m_card + "\"";
        } else {
            long minimum = 0;
            long maximum = 0;
            snd_mixer_selem_get_playback_volume_range(element, &minimum, &maximum);
            const uint32_t value = controlValue(volume, static_cast<uint32_t>(maximum), m_scale);
            // The control refuses what lies outside its range
            if (static_cast<long>(value) < minimum || static_cast<long>(value) > maximum || maximum < 0) {
                m_lastError = "volume outside the control's range";
            } else if ((err = snd_mixer_selem_set_playback_volume_all(element, static_cast<long>(value))) < 0) {
                m_lastError = std::string("volume refused: ") + snd_strerror(err);
            } else {
                done = true;
            }
        }
    }
    snd_mixer_close(mixer);
    snd_lib_error_set_handler(nullptr);
    return done;
}
