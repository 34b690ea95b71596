#pragma once

#include "cbaseinputsource.h"
#include "engine/core/cthread.h"

#include <atomic>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
class CQueue;

// A video capture device chosen by its place in the device list, read and decoded on one thread
// "VideoCaptureDecoder" into the queue "VideoCaptureDecoder" (3 frames). Frames are shown as they
// arrive (pts 0, duration 0).
class CVideoCaptureDecoder : public CThread, public CBaseInputSource
{
public:
    CVideoCaptureDecoder();
    ~CVideoCaptureDecoder() override;

    // The URL is not read.
    bool Open(int deviceIndex, const char *url = nullptr);

    bool Init() override;
    void Uninit() override { Close(); }
    CBaseInputSource *Clone() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    int64_t GetDuration() override { return 0; }
    int32_t GetSourceKind() override { return 1; }
    CQueue *GetVideoQueue() override { return m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }
    int32_t SetStream(int32_t, int32_t) override { return 0; }

    int deviceIndex() const { return m_deviceIndex; }
    const std::string &deviceName() const { return m_deviceName; }

    // Tests: the FFmpeg format that stands in for the V4L2 device ("" probes the node like a
    // file); null restores V4L2.
    static void setStandInFormat(const char *format);

protected:
    int ThreadProc() override;

private:
    void closeInput();
    static int captureInterrupt(void *opaque);

    int m_deviceIndex = -1;
    int m_width = 0;
    int m_height = 0;
    int m_videoStream = -1;
    std::string m_deviceName;
    CQueue *m_queue = nullptr;
    std::atomic<bool> m_abort{false};
    AVCodecContext *m_codec = nullptr;
    AVFormatContext *m_input = nullptr;
};
