#include "ffplayer.h"

#include "caudiodecoder.h"
#include "cqueue.h"
#include "creader.h"
#include "cvideodecoder.h"

#include <cinttypes>

extern "C" {
#include <libavutil/avutil.h>
}

FFPlayer::FFPlayer()
    : m_reader(new CReader), m_videoDecoder(new CVideoDecoder), m_audioDecoder(new CAudioDecoder),
      m_videoRenderQueue(new CQueue), m_audioRenderQueue(new CQueue)
{
}

FFPlayer::~FFPlayer()
{
    addLine("FFPlayer::~FFPlayer");
    delete m_reader;
    delete m_videoDecoder;
    delete m_audioDecoder;
    m_videoRenderQueue->stop();
    m_audioRenderQueue->stop();
    delete m_videoRenderQueue;
    delete m_audioRenderQueue;
}

bool FFPlayer::Open(const char16_t *url)
{
    checkThread(m_openThreadId, "FFPlayer::Open");
    addLine("FFPlayer::Open");
    m_url = url ? std::u16string(url) : std::u16string();
    m_videoDecoder->SetHardwareDecoding(m_hardwareDecoding);
    m_reader->SetVideoDecoder(m_videoDecoder);
    m_videoRenderQueue->open("VideoRenderInput", 5);
    m_videoDecoder->SetOutputQueue(m_videoRenderQueue);
    m_reader->SetAudioDecoder(m_audioDecoder);
    m_audioRenderQueue->open("AudioRenderInput", 200);
    m_audioDecoder->SetOutputQueue(m_audioRenderQueue);
    m_reader->SetQueues(m_videoDecoder->GetInputQueue(), m_audioDecoder->GetInputQueue());
    const bool opened = m_reader->Open(m_url.c_str());
    m_opened = opened;
    m_playProperty.llDuration = GetDuration();
    return opened;
}

CBaseInputSource *FFPlayer::Clone()
{
    auto *copy = new FFPlayer;
    return finishClone(copy, copy->Open(m_url.c_str()));
}

void FFPlayer::Abort()
{
    addLine("FFPlayer::Abort");
    m_reader->Abort();
}

void FFPlayer::Close()
{
    checkThread(m_openThreadId, "FFPlayer::Close");
    addLine("FFPlayer::Close");
    m_opened = false;
    m_state = 14;
    m_reader->Close();
    m_state = 15;
}

void FFPlayer::Play()
{
    checkThread(m_playThreadId, "FFPlayer::Play");
    addLine("FFPlayer::Play");
    if (!m_opened)
        return;
    m_state = 9;
    m_videoDecoder->Play();
    m_audioDecoder->Play();
    m_reader->Start();
}

void FFPlayer::Pause()
{
    checkThread(m_playThreadId, "FFPlayer::Pause");
    addLine("FFPlayer::Pause");
    if (!m_opened)
        return;
    m_state = 8;
    m_videoDecoder->Pause();
    m_audioDecoder->Pause();
    // The reader fills its queues all the same
    m_reader->Start();
}

void FFPlayer::Seek(int64_t position)
{
    checkThread(m_playThreadId, "FFPlayer::Seek");
    addTaggedLine("FFPlayer::Seek", "%" PRId64, position);
    if (!m_opened)
        return;
    m_seekTarget = position;
    m_seekPending = true;
    m_videoDecoder->Seek(position);
    m_audioDecoder->Seek(position);
    m_reader->RequestSeek(position);
}

int64_t FFPlayer::GetCurrentPosition()
{
    if (!m_opened)
        return 0;
    if (m_videoDecoder->IsOpened())
        return m_videoDecoder->GetCurrentPosition();
    if (m_audioDecoder->IsOpened())
        return m_audioDecoder->GetCurrentPosition();
    return 0;
}

int64_t FFPlayer::GetDuration()
{
    if (!m_opened)
        return 0;
    const int64_t duration = m_reader->inputDuration();
    if (duration == AV_NOPTS_VALUE || duration <= 0)
        return 0;
    return duration * 1000 / 1000000;
}

int32_t FFPlayer::GetSourceKind()
{
    const std::u16string &u = m_url;
    const auto has = [&u](const char16_t *text) { return u.find(text) != std::u16string::npos; };
    if (has(u"rtsp://") || has(u"rtmp://") || has(u"rtp://") || has(u"udp://") || has(u"tcp://"))
        return 3;
    if (has(u"http://") || has(u"https://")) {
        const bool playlist = u.size() >= 5 && u.compare(u.size() - 5, 5, u".m3u8") == 0;
        return playlist && GetDuration() == 0 ? 3 : 4;
    }
    if (has(u"NDI:"))
        return 3;
    if (has(u"DEVICE:") || has(u"DECKLINK:"))
        return 1;
    return 2;
}

void FFPlayer::GetQueueBytes(int64_t *video, int64_t *audio)
{
    if (video)
        *video = static_cast<int64_t>(m_videoDecoder->GetInputQueue()->byteSize());
    if (audio)
        *audio = static_cast<int64_t>(m_audioDecoder->GetInputQueue()->byteSize());
}

bool FFPlayer::IsBufferFull()
{
    return m_reader->HasEnoughPackets();
}

CQueue *FFPlayer::GetVideoQueue()
{
    return m_opened && m_videoDecoder->IsOpened() ? m_videoRenderQueue : nullptr;
}

CQueue *FFPlayer::GetAudioQueue()
{
    return m_opened && m_audioDecoder->IsOpened() ? m_audioRenderQueue : nullptr;
}

bool FFPlayer::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    return m_reader->GetVideoInfo(pixelFormat, width, height, aspect);
}

bool FFPlayer::GetAudioFormat(int32_t *sampleFormat, int64_t *channelLayout, int32_t *channels, int32_t *sampleRate)
{
    return m_reader->GetAudioInfo(sampleFormat, channelLayout, channels, sampleRate);
}

bool FFPlayer::GetFileInfo(FILE_INFO *info)
{
    addLine("FFPlayer::GetFileInfo");
    return m_reader->GetFileInfo(info);
}

void FFPlayer::SetPlayProperty(const PLAY_PROPERTY &property)
{
    addLine("FFPlayer::SetPlayProperty");
    m_playProperty = property;
}

void FFPlayer::EnableStream(bool video, bool audio)
{
    addTaggedLine("FFPlayer::EnableStream", "%d %d", video ? 1 : 0, audio ? 1 : 0);
    if (!m_opened)
        return;
    if (!video)
        m_reader->SetVideoDecoder(nullptr);
    if (!audio)
        m_reader->SetAudioDecoder(nullptr);
}

void FFPlayer::OnDeviceLost()
{
    m_videoDecoder->OnDeviceLost();
}

void FFPlayer::OnDeviceReset()
{
    m_videoDecoder->OnDeviceReset();
}

void FFPlayer::SetSourceFlag(int32_t flag)
{
    m_reader->setLoopCount(flag);
}

void FFPlayer::SetPassRange(int64_t inMs, int64_t outMs)
{
    addTaggedLine("FFPlayer::SetPassRange", "%" PRId64 " %" PRId64, inMs, outMs);
    m_reader->setPassRange(inMs * 1000, outMs * 1000);
    // An input that cannot hold the range plays whole passes
    if (!m_reader->hasPassRange())
        inMs = outMs = 0;
    m_videoDecoder->SetPassRange(inMs, outMs);
    m_audioDecoder->SetPassRange(inMs, outMs);
}

bool FFPlayer::IsEndOfStream()
{
    return m_reader->IsEndOfStream();
}

bool FFPlayer::IsStarving()
{
    return m_reader->IsBufferEmpty();
}

int32_t FFPlayer::SetStream(int32_t /*videoIndex*/, int32_t audioIndex)
{
    m_reader->RequestAudioStream(audioIndex);
    return 0;
}

int32_t FFPlayer::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    if (videoIndex)
        *videoIndex = 0;
    if (audioIndex)
        *audioIndex = m_reader->GetAudioStreamIndex();
    return 0;
}
