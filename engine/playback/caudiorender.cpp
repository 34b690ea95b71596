#include "caudiorender.h"

#include "engine/core/cengineclock.h"
#include "engine/core/cenginelog.h"
#include "cmediasample.h"
#include "cqueue.h"
#include "engine/core/ctextconv.h"
#include "engine/core/engineutils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
}

namespace {
constexpr int64_t audioRenderNoEnd = INT64_MAX;
constexpr int64_t audioRenderMaxWaitUs = 5000;
// Following the clock: errors within the dead band are left; larger ones up to the limit are
// mended (beyond it the window and catch-up rules act); a render clock older than the live limit
// means the engine is not rendering in real time
constexpr double audioRenderSyncDeadBandMs = 1.0;
constexpr double audioRenderSyncMaxMs = 200.0;
constexpr int64_t audioRenderLiveFrameMs = 100;
constexpr int64_t audioRenderClockAgreeMs = 5;
constexpr int32_t audioRenderStatusReserve = 8192;

const char *const audioRenderStreamPrefixes[] = {"http://", "https://", "rtmp://", "rtsp://", "ftp://",
                                                 "mms://",  "NDI:",     "DEVICE:", "DECKLINK:"};

uint64_t audioRenderDefaultMask(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    const uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    av_channel_layout_uninit(&layout);
    return mask;
}

void audioRenderLayout(AVChannelLayout *layout, uint64_t mask, int channels)
{
    if (mask != 0 && av_popcount64(mask) == channels && av_channel_layout_from_mask(layout, mask) == 0)
        return;
    av_channel_layout_default(layout, channels);
}
} // namespace

CAudioRender::CAudioRender()
    : m_endPtsSeconds(std::numeric_limits<double>::quiet_NaN())
{
    m_statusText.reserve(audioRenderStatusReserve);
}

CAudioRender::~CAudioRender()
{
    swr_free(&m_converter);
    av_freep(&m_buffer);
}

void CAudioRender::SetOwner(const void *owner, int32_t sourceType, bool hasVideo, const std::string &path)
{
    m_owner = owner;
    m_ownerSourceType = sourceType;
    m_ownerHasVideo = hasVideo;
    m_ownerPath = path;
}

void CAudioRender::SetQueue(CQueue *queue)
{
    m_queue = queue;
}

void CAudioRender::refreshDropLate()
{
    m_dropLate = false;
    m_followClock = false;
    if (!m_owner || m_ownerSourceType == 1 || !m_ownerHasVideo)
        return;
    for (const char *prefix : audioRenderStreamPrefixes) {
        if (m_ownerPath.find(prefix) != std::string::npos)
            return;
    }
    m_dropLate = true;
    m_followClock = true;
}

bool CAudioRender::clockNow(IClock *fileClock, double *now) const
{
    if (!fileClock)
        return false;
    // The media clock answers for the frame being rendered; the time since that frame's render
    // clock is added, and the time frames take to reach the display is taken off, so that the
    // sound is heard with the picture. Only while the engine renders in real time: its clock runs
    // with the steady clock and a frame came within the live limit.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int64_t stampUs = 0;
        int64_t delayUs = 0;
        CEngineClock::GetFrameTiming(&stampUs, &delayUs);
        const int64_t renderClock = CEngineClock::GetRenderClock();
        const int64_t media = fileClock->GetTime(false);
        int64_t again = 0;
        CEngineClock::GetFrameTiming(&again, nullptr);
        if (again != stampUs)
            continue; // a new frame began meanwhile
        if (stampUs <= 0)
            return false;
        const int64_t sinceUs = CEngineClock::steadyNowUs() - stampUs;
        const int64_t engineSince = CEngineClock::GetClockTime(nullptr) - renderClock;
        if (sinceUs < 0 || sinceUs > audioRenderLiveFrameMs * 1000 ||
            std::llabs(engineSince - sinceUs / 1000) > audioRenderClockAgreeMs)
            return false;
        *now = static_cast<double>(media) + static_cast<double>(sinceUs - delayUs) / 1000.0;
        return true;
    }
    return false;
}

double CAudioRender::steppedMediaTime(IClock *fileClock) const
{
    const double at = m_steppedOutputMs;
    if (at < 0 || !fileClock)
        return std::numeric_limits<double>::quiet_NaN();
    // The media clock runs with the render clock from where it stands now back to the pull's
    // first sample; read again when a frame moved the render clock meanwhile
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int64_t render = CEngineClock::GetRenderClock();
        const int64_t media = fileClock->GetTime(false);
        if (CEngineClock::GetRenderClock() != render)
            continue;
        if (m_state != PS_PLAYING)
            return static_cast<double>(media);
        return static_cast<double>(media) - (static_cast<double>(render) - at);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

bool CAudioRender::Open(int32_t sampleFormat, uint64_t channelLayout, int32_t channels, int32_t sampleRate)
{
    addLine("CAudioRender::Open");
    {
        std::lock_guard<std::mutex> guard(m_sourceLock);
        m_source.format = sampleFormat;
        m_source.layout = channelLayout;
        m_source.channels = channels;
        m_source.rate = sampleRate;
    }
    m_endOfStream = false;
    m_state = PS_OPENED;
    m_steppedAlign = true;
    refreshDropLate();
    return true;
}

void CAudioRender::Play()
{
    addLine("CAudioRender::Play");
    m_playOutEndMs = -1;
    if (m_state.exchange(PS_PLAYING) != PS_PLAYING)
        m_steppedAlign = true;
}

void CAudioRender::Pause()
{
    addLine("CAudioRender::Pause");
    m_playOutEndMs = -1;
    m_state = PS_PAUSED;
}

void CAudioRender::PauseAtEnd(int64_t endMs)
{
    addTaggedLine("CAudioRender::PauseAtEnd", "end = %lld", static_cast<long long>(endMs));
    m_playOutEndMs = endMs;
    m_state = PS_PLAYING;
}

void CAudioRender::Seek(int64_t position)
{
    addTaggedLine("CAudioRender::Seek", "llPos = %lld", static_cast<long long>(position));
    m_seekPos = position;
    m_seeking = true;
    m_endOfStream = false;
    clearPasses();
}

void CAudioRender::ResetParams(bool seek)
{
    addTaggedLine("CAudioRender::ResetParams", "Seek = %d, m_bEndOfStream = %d, m_bSeeking = %d", seek ? 1 : 0,
                  m_endOfStream ? 1 : 0, m_seeking ? 1 : 0);
    m_endOfStream = false;
    m_seeking = seek;
    if (seek)
        clearPasses();
}

void CAudioRender::resetFields()
{
    m_state = 0;
    m_windowStart = 0;
    m_windowEnd = audioRenderNoEnd;
    m_framePts = m_frameDuration = m_trimmedPts = m_trimmedDuration = 0;
    m_volume = 100;
    m_muted = false;
    m_catchUpAllowed = true;
    m_seeking = false;
    m_endOfStream = false;
    m_seekPos = 0;
    m_position = 0;
    m_maxEnd = 0;
    clearPasses();
    m_restartAfterEnd = false;
    m_decodedCount = m_underrunCount = m_dropCount = m_silentCount = m_syncCount = 0;
    {
        std::lock_guard<std::mutex> guard(m_sourceLock);
        m_source = Format();
    }
    m_outRate = 0;
    m_outChannels = 0;
    m_outLayout = 0;
    m_outFormat = 0;
    m_convSource = Format();
    m_convTarget = Format();
    m_bufferSize = m_readIndex = 0;
    m_endPtsSeconds = std::numeric_limits<double>::quiet_NaN();
    m_endError = 0;
    {
        std::lock_guard<std::mutex> guard(m_deviceLock);
        m_deviceName.clear();
    }
    m_deviceIndex = 0;
    m_dropLate = true;
    m_aheadMs = 0;
    m_followClock = false;
    m_bufferPtsMs = 0;
    m_haveFramePts = false;
    m_statusText.clear();
    m_statusText.reserve(audioRenderStatusReserve);
}

void CAudioRender::Close()
{
    addLine("CAudioRender::Close");
    m_state = PS_CLOSING;
    swr_free(&m_converter);
    av_freep(&m_buffer);
    m_bufferCapacity = 0;
    resetFields();
    m_endOfStream = true;
}

void CAudioRender::clearPasses()
{
    std::lock_guard<std::mutex> guard(m_passLock);
    m_passOffsetUs = 0;
    m_firstPassUs = 0;
    m_passBoundCount = 0;
}

int64_t CAudioRender::GetMaxEnd() const
{
    const int64_t first = m_firstPassUs;
    return first > 0 ? (first + 500) / 1000 : m_maxEnd.load();
}

int64_t CAudioRender::NextPassBoundaryUs(int64_t afterUs) const
{
    std::lock_guard<std::mutex> guard(m_passLock);
    for (int i = 0; i < m_passBoundCount; ++i)
        if (m_passBoundsUs[i] > afterUs)
            return m_passBoundsUs[i];
    return -1;
}

void CAudioRender::SetFileClock(IClock *clock)
{
    m_fileClock = clock;
}

void CAudioRender::SetPlayWindow(int64_t start, int64_t end)
{
    m_windowStart = start;
    m_windowEnd = end < 0 ? audioRenderNoEnd : end;
}

bool CAudioRender::GetFormat(int32_t *sampleFormat, uint64_t *channelLayout, int32_t *channels,
                             int32_t *sampleRate) const
{
    std::lock_guard<std::mutex> guard(m_sourceLock);
    if (sampleFormat)
        *sampleFormat = m_source.format;
    if (channelLayout)
        *channelLayout = m_source.layout;
    if (channels)
        *channels = m_source.channels;
    if (sampleRate)
        *sampleRate = m_source.rate;
    return true;
}

bool CAudioRender::SetOutputFormat(int32_t sampleFormat, uint64_t channelLayout, int32_t channels, int32_t sampleRate)
{
    m_outFormat = sampleFormat;
    m_outLayout = channelLayout;
    m_outChannels = channels;
    m_outRate = sampleRate;
    return true;
}

CAudioRender::Format CAudioRender::outputFormat() const
{
    Format f;
    f.rate = m_outRate;
    f.channels = m_outChannels;
    f.layout = m_outLayout;
    f.format = m_outFormat;
    return f;
}

bool CAudioRender::IsActive() const
{
    return (m_state == PS_PLAYING || m_seeking) && !m_endOfStream;
}

bool CAudioRender::HasQueued() const
{
    return m_queue && m_queue->count() > 0;
}

int64_t CAudioRender::GetLag()
{
    IClock *clock = m_fileClock;
    if (!clock)
        return 0;
    return clock->GetTime(false) - m_position;
}

void CAudioRender::SetDevice(const std::u16string &name, int32_t index)
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    m_deviceName = name;
    m_deviceIndex = index;
}

std::u16string CAudioRender::deviceName() const
{
    std::lock_guard<std::mutex> guard(m_deviceLock);
    return m_deviceName;
}

uint32_t CAudioRender::resample(const uint8_t *const *input, int32_t frames, const Format &source, const Format &target)
{
    if (frames <= 0 || source.rate <= 0 || target.rate <= 0 || source.channels <= 0 || target.channels <= 0)
        return 0;
    if (!m_converter || source != m_convSource || target != m_convTarget) {
        swr_free(&m_converter);
        AVChannelLayout inLayout;
        AVChannelLayout outLayout;
        audioRenderLayout(&inLayout, source.layout, source.channels);
        audioRenderLayout(&outLayout, target.layout, target.channels);
        int ret = swr_alloc_set_opts2(&m_converter, &outLayout, static_cast<AVSampleFormat>(target.format), target.rate,
                                      &inLayout, static_cast<AVSampleFormat>(source.format), source.rate, 0, nullptr);
        if (ret >= 0)
            ret = swr_init(m_converter);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (ret < 0) {
            const char *inName = av_get_sample_fmt_name(static_cast<AVSampleFormat>(source.format));
            const char *outName = av_get_sample_fmt_name(static_cast<AVSampleFormat>(target.format));
            av_log(nullptr, AV_LOG_ERROR,
                   "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d "
                   "channels!\n",
                   source.rate, inName ? inName : "none", source.channels, target.rate, outName ? outName : "none",
                   target.channels);
            swr_free(&m_converter);
            m_convSource = Format();
            m_convTarget = Format();
            return 0;
        }
        m_convSource = source;
        m_convTarget = target;
    }
    const int64_t capacity = static_cast<int64_t>(target.rate) * frames / source.rate + 256;
    const int size = av_samples_get_buffer_size(nullptr, target.channels, static_cast<int>(capacity),
                                                static_cast<AVSampleFormat>(target.format), 1);
    if (size < 0) {
        av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
        return 0;
    }
    if (static_cast<uint32_t>(size) > m_bufferCapacity) {
        uint8_t *grown = static_cast<uint8_t *>(av_realloc(m_buffer, static_cast<size_t>(size)));
        if (!grown)
            return 0;
        m_buffer = grown;
        m_bufferCapacity = static_cast<uint32_t>(size);
    }
    uint8_t *out[1] = {m_buffer};
    const int got = swr_convert(m_converter, out, static_cast<int>(capacity), const_cast<const uint8_t **>(input), frames);
    if (got < 0) {
        av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
        return 0;
    }
    if (got == capacity) {
        av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
        if (swr_init(m_converter) < 0)
            swr_free(&m_converter);
    }
    return static_cast<uint32_t>(got) * static_cast<uint32_t>(target.channels) *
           static_cast<uint32_t>(av_get_bytes_per_sample(static_cast<AVSampleFormat>(target.format)));
}

bool CAudioRender::convertFrame(AVFrame *frame)
{
    const int channels = frame->ch_layout.nb_channels;
    int rate = frame->sample_rate;
    if (rate <= 0) {
        std::lock_guard<std::mutex> guard(m_sourceLock);
        rate = m_source.rate;
    }
    if (channels <= 0 || rate <= 0 || frame->nb_samples <= 0)
        return false;
    Format source;
    source.rate = rate;
    source.channels = channels;
    source.format = frame->format;
    source.layout = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
    if (source.layout == 0 || av_popcount64(source.layout) != channels)
        source.layout = audioRenderDefaultMask(channels);
    const uint32_t converted = resample(frame->extended_data, frame->nb_samples, source, outputFormat());
    if (frame->pts != AV_NOPTS_VALUE && m_passOffsetUs != 0)
        frame->pts += (m_passOffsetUs * rate + 500000) / 1000000;
    if (frame->pts != AV_NOPTS_VALUE) {
        m_bufferPtsMs = static_cast<double>(frame->pts) * 1000.0 / rate;
        m_framePts = frame->pts * 1000 / rate;
        m_endPtsSeconds = static_cast<double>(frame->pts) / rate + static_cast<double>(frame->nb_samples) / rate;
    } else {
        m_bufferPtsMs = static_cast<double>(m_framePts + m_frameDuration);
        m_framePts = m_framePts + m_frameDuration;
        m_endPtsSeconds = std::numeric_limits<double>::quiet_NaN();
    }
    m_trimmedPts = m_framePts;
    m_frameDuration = m_trimmedDuration = static_cast<int64_t>(frame->nb_samples) * 1000 / rate;
    m_maxEnd = std::max<int64_t>(m_maxEnd, m_framePts + m_frameDuration);
    m_aheadMs = static_cast<int32_t>(m_frameDuration);
    m_bufferSize = converted;
    m_readIndex = 0;
    return converted > 0;
}

int32_t CAudioRender::Fill(uint8_t *dest, int32_t bytes, bool *endOfStream)
{
    const int64_t t0 = av_gettime_relative();
    IClock *fileClock = m_fileClock;
    // In a frame-stepped recording the render clock runs ahead of the sound being pulled: the
    // media time at the pull's first sample stands in for the clock
    const double steppedMedia = steppedMediaTime(fileClock);
    const bool stepped = !std::isnan(steppedMedia);
    const int64_t clock = stepped ? static_cast<int64_t>(std::floor(steppedMedia))
                                  : (fileClock ? fileClock->GetTime(false) : -1);
    if (bytes > 0 && dest)
        std::memset(dest, 0, static_cast<size_t>(bytes));
    const Format out = outputFormat();
    const int64_t frameBytes =
        out.channels > 0 ? static_cast<int64_t>(av_get_bytes_per_sample(static_cast<AVSampleFormat>(out.format))) * out.channels
                         : 0;
    const int64_t bytesPerSecond = frameBytes * out.rate;
    int32_t remaining = bytes > 0 && dest ? bytes : 0;
    bool underrun = false;
    bool steppedSilence = false;
    if (!stepped && m_playOutEndMs.load() >= 0) {
        // Only a frame-stepped recording plays on to the end
        m_playOutEndMs = -1;
        m_state = PS_PAUSED;
    }

    while (remaining > 0) {
        if (m_seeking)
            m_bufferSize = m_readIndex = 0;
        if (m_readIndex >= m_bufferSize) {
            m_bufferSize = m_readIndex = 0;
            while ((m_state == PS_PLAYING || m_seeking) && !m_endOfStream) {
                CMediaSample *sample = nullptr;
                if (!m_queue || !m_queue->tryPop(&sample) || !sample) {
                    if (av_gettime_relative() - t0 <= audioRenderMaxWaitUs) {
                        av_usleep(1000);
                        continue;
                    }
                    ++m_underrunCount;
                    underrun = true;
                    break;
                }
                int32_t flushValue = 0;
                if (sample->isFlush(&flushValue) && flushValue != 0) {
                    // A loop restart: the next pass follows this one's last sample; met while
                    // seeking it belongs to what the seek discards
                    const int64_t length = std::max<int64_t>(sample->flushPosition(), 0);
                    delete sample;
                    if (m_restartAfterEnd) {
                        // After an end marker the media object restarts the clocks itself
                        m_restartAfterEnd = false;
                        clearPasses();
                    } else if (!m_seeking) {
                        std::lock_guard<std::mutex> guard(m_passLock);
                        if (m_firstPassUs == 0)
                            m_firstPassUs = length;
                        m_passOffsetUs = m_passOffsetUs + length;
                        if (m_passBoundCount == 8) {
                            std::copy(m_passBoundsUs + 1, m_passBoundsUs + 8, m_passBoundsUs);
                            --m_passBoundCount;
                        }
                        m_passBoundsUs[m_passBoundCount++] = m_passOffsetUs;
                    }
                    continue;
                }
                if (sample->isFlush()) {
                    delete sample;
                    m_restartAfterEnd = false;
                    clearPasses();
                    m_position = m_seekPos.load();
                    m_seeking = false;
                    m_endPtsSeconds = std::numeric_limits<double>::quiet_NaN();
                    CEngineLog::logToHost("AudioRender [%p] Get Seeked!, FileClock=%08lld", static_cast<void *>(this),
                                          static_cast<long long>(clock));
                    addLine("AudioRender Get Seeked!");
                    m_steppedAlign = true;
                    refreshDropLate();
                    continue;
                }
                if (sample->isEndOfStream()) {
                    m_endError = sample->userValue();
                    delete sample;
                    addLine("AudioRender Get EndOfStream = %d!", m_endError.load());
                    if (m_seeking)
                        continue;
                    m_seeking = false;
                    m_endOfStream = true;
                    m_restartAfterEnd = true;
                    break;
                }
                AVFrame *frame = sample->frame();
                if (m_seeking || !frame) {
                    delete sample;
                    continue;
                }
                const bool converted = convertFrame(frame);
                delete sample;
                ++m_decodedCount;
                if (!converted || frameBytes <= 0) {
                    m_bufferSize = 0;
                    continue;
                }
                const int64_t p = m_framePts;
                const int64_t e = p + m_frameDuration;
                const int64_t windowStart = m_windowStart;
                const int64_t windowEnd = m_windowEnd;
                // After an open or a flush only sound that is over before the clock is dropped: a
                // play that starts at the clock keeps its first frames
                if (m_dropLate && e <= clock) {
                    m_bufferSize = 0;
                    m_aheadMs = 0;
                    continue;
                }
                m_dropLate = false;
                const bool catchUp = m_catchUpAllowed && m_queue->count() > 100;
                if (e <= windowStart || p >= windowEnd || (catchUp && e + 200 < clock)) {
                    ++m_dropCount;
                    m_bufferSize = 0;
                    m_aheadMs = 0;
                    continue;
                }
                const bool lateHead = catchUp && p + 200 < clock;
                if (p + 200 < windowStart || lateHead) {
                    ++m_dropCount;
                    int64_t skip = windowStart - p;
                    if (lateHead)
                        skip = std::max(skip, clock - p - 200);
                    m_trimmedPts += skip;
                    m_trimmedDuration -= skip;
                    const int64_t skipBytes = skip * bytesPerSecond / 1000 / frameBytes * frameBytes;
                    m_readIndex = static_cast<uint32_t>(std::min<int64_t>(m_readIndex + skipBytes, m_bufferSize));
                    m_aheadMs = static_cast<int32_t>(std::max<int64_t>(m_aheadMs - skip, 0));
                } else if (e - 200 > windowEnd) {
                    ++m_dropCount;
                    const int64_t excess = e - windowEnd;
                    m_trimmedDuration -= excess;
                    const int64_t cutBytes = excess * bytesPerSecond / 1000 / frameBytes * frameBytes;
                    m_bufferSize = static_cast<uint32_t>(std::max<int64_t>(m_bufferSize - cutBytes, 0));
                    m_aheadMs = static_cast<int32_t>(std::max<int64_t>(m_aheadMs - excess, 0));
                }
                break;
            }
        }

        // Output step
        if (m_readIndex > m_bufferSize)
            m_readIndex = m_bufferSize;
        uint32_t avail = m_bufferSize - m_readIndex;
        if (m_bufferSize == 0) {
            ++m_silentCount;
            break;
        }
        if (clock != -1 && clock + 200 < m_trimmedPts && !steppedSilence) {
            ++m_silentCount;
            // A device plays the silence before a sound that is due later on its own time
            if (!stepped || frameBytes <= 0 || out.rate <= 0)
                break;
            // A frame-stepped recording takes every sample it pulls, and pulls the next block only
            // after this one: the time up to the sound is silence it is given (a play that began
            // while the pulled sound was still far behind the pictures would wait for good)
            const double heard = steppedMedia + static_cast<double>(bytes - remaining) * 1000.0 /
                                                    static_cast<double>(bytesPerSecond);
            const double carried = m_bufferPtsMs + static_cast<double>(m_readIndex / frameBytes) * 1000.0 / out.rate;
            const int64_t frames = std::max<int64_t>(0, std::llround((carried - heard) * out.rate / 1000.0));
            remaining -= static_cast<int32_t>(std::min<int64_t>(frames * frameBytes, remaining));
            steppedSilence = true;
            continue;
        }
        const Format now = outputFormat();
        if (now != m_convTarget && avail > 0 && m_convTarget.channels > 0) {
            // The output format changed under the buffer: convert what is left
            const Format old = m_convTarget;
            if (old.rate > 0 && old.channels > 0)
                m_bufferPtsMs += static_cast<double>(m_readIndex) /
                                 (av_get_bytes_per_sample(static_cast<AVSampleFormat>(old.format)) * old.channels) *
                                 1000.0 / old.rate;
            std::vector<uint8_t> rest(m_buffer + m_readIndex, m_buffer + m_bufferSize);
            const int oldFrameBytes = av_get_bytes_per_sample(static_cast<AVSampleFormat>(old.format)) * old.channels;
            const uint8_t *planes[1] = {rest.data()};
            m_bufferSize = oldFrameBytes > 0
                               ? resample(planes, static_cast<int32_t>(rest.size() / oldFrameBytes), old, now)
                               : 0;
            m_readIndex = 0;
            avail = m_bufferSize;
            if (avail == 0)
                continue;
        }
        if (stepped && m_steppedAlign && frameBytes > 0 && out.rate > 0) {
            // The first sound of a play goes to the sample its media time falls on
            const double heard = steppedMedia + static_cast<double>(bytes - remaining) * 1000.0 /
                                                    static_cast<double>(bytesPerSecond);
            const double carried = m_bufferPtsMs + static_cast<double>(m_readIndex / frameBytes) * 1000.0 / out.rate;
            const double early = carried - heard;
            const int64_t frames = std::llround(std::fabs(early) * out.rate / 1000.0);
            if (early > 0 && early <= audioRenderSyncMaxMs && frames > 0) {
                const int64_t gap = std::min<int64_t>(frames * frameBytes, remaining);
                remaining -= static_cast<int32_t>(gap);
                ++m_syncCount;
                continue;
            }
            if (early < 0 && early >= -audioRenderSyncMaxMs && frames > 0) {
                const int64_t skip = std::min<int64_t>(frames * frameBytes, avail);
                m_readIndex += static_cast<uint32_t>(skip);
                ++m_syncCount;
                continue;
            }
            m_steppedAlign = false;
        }
        double mediaNow = 0;
        if (!stepped && m_followClock && frameBytes > 0 && out.rate > 0 && clock != -1 && clockNow(fileClock, &mediaNow)) {
            // When this byte will be heard against the media time it carries
            const double heard = mediaNow + m_outputLatencyMs.load() +
                                 static_cast<double>(bytes - remaining) * 1000.0 / static_cast<double>(bytesPerSecond);
            const double carried = m_bufferPtsMs + static_cast<double>(m_readIndex / frameBytes) * 1000.0 / out.rate;
            const double early = carried - heard;
            if (early > audioRenderSyncDeadBandMs && early <= audioRenderSyncMaxMs) {
                // Due later: silence until it is due
                const int64_t gap = std::min<int64_t>(
                    static_cast<int64_t>(early * static_cast<double>(bytesPerSecond) / 1000.0) / frameBytes * frameBytes,
                    remaining);
                if (gap > 0) {
                    remaining -= static_cast<int32_t>(gap);
                    ++m_syncCount;
                    continue;
                }
            } else if (early < -audioRenderSyncDeadBandMs && early >= -audioRenderSyncMaxMs) {
                // Overdue: skip what should already have been heard
                const int64_t skip = std::min<int64_t>(
                    static_cast<int64_t>(-early * static_cast<double>(bytesPerSecond) / 1000.0) / frameBytes * frameBytes,
                    avail);
                if (skip > 0) {
                    m_readIndex += static_cast<uint32_t>(skip);
                    m_aheadMs = static_cast<int32_t>(std::max<int64_t>(m_aheadMs - skip * 1000 / bytesPerSecond, 0));
                    ++m_syncCount;
                    continue;
                }
            }
        }
        const int64_t playOutEnd = m_playOutEndMs;
        if (playOutEnd >= 0 && frameBytes > 0 && out.rate > 0) {
            // Up to the end's sample, then the play pauses
            const double carried = m_bufferPtsMs + static_cast<double>(m_readIndex / frameBytes) * 1000.0 / out.rate;
            const int64_t left =
                std::llround((static_cast<double>(playOutEnd) - carried) * out.rate / 1000.0) * frameBytes;
            if (left <= 0) {
                m_playOutEndMs = -1;
                m_state = PS_PAUSED;
                m_bufferSize = m_readIndex = 0;
                break;
            }
            avail = static_cast<uint32_t>(std::min<int64_t>(avail, left));
        }
        const uint32_t k = std::min<uint32_t>(static_cast<uint32_t>(remaining), avail);
        if (avail > k)
            m_aheadMs = m_aheadMs - static_cast<int32_t>(static_cast<float>(k) / static_cast<float>(avail) *
                                                         static_cast<float>(m_aheadMs));
        else
            m_aheadMs = 0;
        std::memcpy(dest + (bytes - remaining), m_buffer + m_readIndex, k);
        remaining -= static_cast<int32_t>(k);
        m_readIndex += k;
    }

    if (!std::isnan(m_endPtsSeconds) && !underrun && !m_endOfStream && !m_seeking) {
        // The small term keeps 10.08 s from truncating to 10079 ms
        const int64_t mediaTime = static_cast<int64_t>(m_endPtsSeconds * 1000.0 + 1e-6);
        m_audioClock.SetTime(mediaTime, t0 / 1000);
        m_position = mediaTime - m_aheadMs;
    }
    if (endOfStream)
        *endOfStream = m_endOfStream;
    // A further pull for the same block goes on from here
    if (m_steppedOutputMs >= 0 && bytesPerSecond > 0)
        m_steppedOutputMs += static_cast<double>(bytes - remaining) * 1000.0 / static_cast<double>(bytesPerSecond);
    return bytes > 0 && dest ? bytes - remaining : 0;
}

std::u16string CAudioRender::GetStatusText(int32_t queuedSourceBytes)
{
    m_statusText.clear();
    if (!m_queue)
        return m_statusText;
    std::string text;
    char line[512];
    std::snprintf(line, sizeof line, "%-15s = %lld/%lld\r\n", "CurrentPts", static_cast<long long>(m_framePts),
                  static_cast<long long>(m_frameDuration));
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %d(byte)\r\n", "DemuxData", queuedSourceBytes);
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %d/%d  %lld(ms)\r\n", "AudioQueue", static_cast<int>(m_queue->count()),
                  static_cast<int>(m_queue->capacity()), static_cast<long long>(m_queue->duration()));
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %d/%d\r\n", "Play/Decode", m_decodedCount.load(),
                  static_cast<int>(m_queue->pushCount()));
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %s\r\n", "PlayStatus",
                  CTextConv::toUtf8(EngineUtils::playerStateName(m_state)).c_str());
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %s\r\n", "EndOfStream", m_endOfStream ? "true" : "false");
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %d/%d/%d\r\n", "Drop/Break/None", m_dropCount.load(),
                  m_underrunCount.load(), m_silentCount.load());
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %s(%lld)\r\n", "Seeking", m_seeking ? "true" : "false",
                  static_cast<long long>(m_seekPos.load()));
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %d/%d\r\n", "Volume/Muted", m_volume.load(), m_muted ? 1 : 0);
    text += line;
    std::snprintf(line, sizeof line, "%-15s = %s:%d\r\n", "AudioDevice", CTextConv::toUtf8(deviceName()).c_str(),
                  m_deviceIndex.load());
    text += line;
    m_statusText = CTextConv::toUtf16(text.c_str());
    return m_statusText;
}
