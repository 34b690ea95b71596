#include "ltcsignal.h"

#include <ltc.h>

namespace zvtest {

namespace {

LTC_TV_STANDARD standardOf(double fps)
{
    if (fps == 25.0)
        return LTC_TV_625_50;
    if (fps == 24.0)
        return LTC_TV_FILM_24;
    return LTC_TV_525_60;
}

} // namespace

std::vector<unsigned char> ltcSamples(double sampleRate, double fps, const LtcTime &start, int count)
{
    LTCEncoder *encoder = ltc_encoder_create(sampleRate, fps, standardOf(fps), LTC_USE_DATE);
    SMPTETimecode time = {};
    time.hours = (unsigned char)start.hour;
    time.mins = (unsigned char)start.min;
    time.secs = (unsigned char)start.sec;
    time.frame = (unsigned char)start.frame;
    ltc_encoder_set_timecode(encoder, &time);
    std::vector<unsigned char> samples;
    for (int i = 0; i < count; ++i) {
        ltc_encoder_encode_frame(encoder);
        ltcsnd_sample_t *buffer = nullptr;
        const int size = ltc_encoder_get_bufferptr(encoder, &buffer, 1);
        samples.insert(samples.end(), buffer, buffer + size);
        ltc_encoder_inc_timecode(encoder);
    }
    ltc_encoder_free(encoder);
    return samples;
}

std::vector<LtcTime> libltcDecode(const std::vector<unsigned char> &samples, double sampleRate, double fps)
{
    LTCDecoder *decoder = ltc_decoder_create(int(sampleRate / fps), 32);
    std::vector<LtcTime> times;
    const size_t chunk = 1024;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        const size_t size = std::min(chunk, samples.size() - at);
        ltc_decoder_write(decoder, const_cast<ltcsnd_sample_t *>(samples.data() + at), size, ltc_off_t(at));
        LTCFrameExt frame;
        while (ltc_decoder_read(decoder, &frame)) {
            SMPTETimecode time;
            ltc_frame_to_time(&time, &frame.ltc, 0);
            times.push_back({time.hours, time.mins, time.secs, time.frame});
        }
    }
    ltc_decoder_free(decoder);
    return times;
}

LtcPlayer::~LtcPlayer()
{
    if (m_client) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
    }
}

bool LtcPlayer::start(QString *error)
{
    jack_status_t status = jack_status_t(0);
    m_client = jack_client_open("zvltcgen", JackNoStartServer, &status);
    if (!m_client) {
        *error = QStringLiteral("the timecode player found no JACK server (status %1)").arg(int(status));
        return false;
    }
    m_left = jack_port_register(m_client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    m_right = jack_port_register(m_client, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(m_client, &LtcPlayer::process, this);
    if (!m_left || !m_right || jack_activate(m_client) != 0) {
        *error = QStringLiteral("the timecode player's ports did not start");
        return false;
    }
    return true;
}

void LtcPlayer::play(const LtcTime &from, double fps, int seconds, Channels channels)
{
    const double rate = jack_get_sample_rate(m_client);
    std::vector<unsigned char> samples = ltcSamples(rate, fps, from, int(fps * seconds + 0.5));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.swap(samples);
    m_position = 0;
    m_length = m_samples.size();
    m_channels = channels;
}

void LtcPlayer::silence()
{
    m_channels = Silent;
}

int LtcPlayer::process(jack_nframes_t frames, void *self)
{
    auto *player = static_cast<LtcPlayer *>(self);
    auto *left = static_cast<float *>(jack_port_get_buffer(player->m_left, frames));
    auto *right = static_cast<float *>(jack_port_get_buffer(player->m_right, frames));
    std::unique_lock<std::mutex> lock(player->m_mutex, std::try_to_lock);
    const int channels = player->m_channels.load();
    size_t position = player->m_position.load();
    for (jack_nframes_t i = 0; i < frames; ++i) {
        float value = 0.0f;
        if (lock.owns_lock() && channels != Silent && position < player->m_samples.size())
            value = (float(player->m_samples[position++]) - 128.0f) / 128.0f;
        left[i] = (channels & Left) ? value : 0.0f;
        right[i] = (channels & Right) ? value : 0.0f;
    }
    if (lock.owns_lock() && channels != Silent)
        player->m_position = position;
    return 0;
}

} // namespace zvtest
