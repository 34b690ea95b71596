#pragma once

#include "cbaseinputsource.h"
#include "cqueue.h"
#include "cthread.h"
#include "memoryimageinfo.h"

#include <atomic>
#include <cstdint>
#include <string>

class CMediaSample;

// The media source of pictures made by the host: its worker asks the host for the next picture
// (IVideoPlayerCallback::OnRequestImage) and queues what it gets, the whole picture or only a
// changed part that the renderer writes into the existing texture. It keeps its own run flag,
// state and positions, so Abort does not stop it.
class CMemoryImage : public CBaseInputSource, public CThread
{
public:
    CMemoryImage();
    ~CMemoryImage() override;

    bool Init() override;
    void Uninit() override;
    CBaseInputSource *Clone() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override { return m_current; }
    int64_t GetDuration() override { return 0; }
    int32_t GetPlayStatus() override { return m_ownState; }
    int32_t GetSourceKind() override { return m_live ? 1 : 2; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }

    // False when the size exceeds the maximum texture size.
    bool Open(const std::u16string &name, int32_t width, int32_t height, int64_t playDuration, bool live, bool pushMode);

protected:
    int ThreadProc() override;

private:
    // Queues what the host answered; false when nothing was delivered.
    bool deliverImage(MEMORY_IMAGE_INFO *record, CMediaSample **sample);

    std::u16string m_name;
    CQueue m_queue;
    std::atomic<bool> m_ownRunning{true};
    std::atomic<int32_t> m_ownState{0};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int64_t> m_ownSeekPosition{-1};
    std::atomic<bool> m_ownSeekPending{false};
    std::atomic<int64_t> m_current{0};
    bool m_live = false;
    bool m_pushMode = false;
    int64_t m_openDuration = 0;
};
