#include "ltcsignal.h"

#include <ltc.h>

#include <cstring>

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

LtcSource::LtcSource()
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void LtcSource::play(const LtcTime &from, double fps, int seconds, Channels channels)
{
    std::vector<unsigned char> samples = ltcSamples(44100, fps, from, int(fps * seconds + 0.5));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.swap(samples);
    m_position = 0;
    m_channels = channels;
}

void LtcSource::silence()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channels = Silent;
    m_samples.clear();
    m_position = 0;
}

bool LtcSource::finished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position >= m_samples.size();
}

int LtcSource::reads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reads;
}

qint64 LtcSource::readData(char *data, qint64 maxSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_chunkAt >= m_chunk.size()) {
        if (m_taken) {
            m_taken = false;
            return 0;
        }
        m_chunk.resize(2 * ChunkFrames);
        for (int i = 0; i < ChunkFrames; ++i) {
            unsigned char value = 128;
            if (m_channels != Silent && m_position < m_samples.size())
                value = m_samples[m_position++];
            m_chunk[2 * i] = char((m_channels & Left) ? value : 128);
            m_chunk[2 * i + 1] = char((m_channels & Right) ? value : 128);
        }
        m_chunkAt = 0;
        ++m_reads;
    }
    const qint64 size = qMin<qint64>(maxSize, m_chunk.size() - m_chunkAt);
    std::memcpy(data, m_chunk.constData() + m_chunkAt, size_t(size));
    m_chunkAt += int(size);
    m_taken = m_chunkAt >= m_chunk.size();
    return size;
}

} // namespace zvtest
