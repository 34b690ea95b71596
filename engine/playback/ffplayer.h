#pragma once

#include "cbaseinputsource.h"

#include <string>

class CAudioDecoder;
class CQueue;
class CReader;
class CVideoDecoder;

// The source for everything FFmpeg opens: local files, network streams and files, capture
// devices and NDI sources. One reader thread, one video and one audio decoder; decoded frames
// wait in "VideoRenderInput" and "AudioRenderInput" for the per-file renderers.
class FFPlayer : public CBaseInputSource
{
public:
    FFPlayer();
    ~FFPlayer() override;

    // Called after Init, setSink, setThreadIds and SetHardwareDecoding.
    bool Open(const char16_t *url);

    bool Init() override { return true; }
    void Uninit() override { Close(); }
    CBaseInputSource *Clone() override;
    void Abort() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override;
    int64_t GetDuration() override;
    int32_t GetSourceKind() override;
    void GetQueueBytes(int64_t *video, int64_t *audio) override;
    bool IsBufferFull() override;
    CQueue *GetVideoQueue() override;
    CQueue *GetAudioQueue() override;
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *sampleFormat, int64_t *channelLayout, int32_t *channels, int32_t *sampleRate) override;
    bool GetFileInfo(FILE_INFO *info) override;
    void SetPlayProperty(const PLAY_PROPERTY &property) override;
    void EnableStream(bool video, bool audio) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // The loop count: 1 once, 0 endless, n times.
    void SetSourceFlag(int32_t flag) override;
    void SetPassRange(int64_t inMs, int64_t outMs) override;
    bool IsEndOfStream() override;
    bool IsStarving() override;
    int32_t SetStream(int32_t videoIndex, int32_t audioIndex) override;
    int32_t GetStream(int32_t *videoIndex, int32_t *audioIndex) override;

    const std::u16string &url() const { return m_url; }
    CReader *reader() const { return m_reader; }
    CVideoDecoder *videoDecoder() const { return m_videoDecoder; }
    CAudioDecoder *audioDecoder() const { return m_audioDecoder; }

private:
    CReader *m_reader = nullptr;
    CVideoDecoder *m_videoDecoder = nullptr;
    CAudioDecoder *m_audioDecoder = nullptr;
    CQueue *m_videoRenderQueue = nullptr;
    CQueue *m_audioRenderQueue = nullptr;
    std::u16string m_url;
};
