#pragma once

#include "engine/playback/cbaseinputsource.h"
#include "engine/playback/cqueue.h"
#include "engine/core/cthread.h"

#include <atomic>
#include <cstdint>

// Base of the picture sources whose one worker thread fills one video queue (no sound, no
// duration): still pictures, screen capture and the sources fed from outside. Play and Pause set
// the state and start the worker; Close stops it. Thread: control calls from the file's owner
// thread, the worker on its own.
class CPictureWorkerSource : public CBaseInputSource, public CThread
{
public:
    ~CPictureWorkerSource() override;

    // Nothing happens before the source opened.
    void Play() override { runWorker(PS_PLAYING); }
    void Pause() override { runWorker(PS_PAUSED); }
    // Stops and joins the worker and the queue; the state ends closed.
    void Close() override;
    int64_t GetDuration() override { return 0; }
    int32_t GetPlayStatus() override { return *m_control; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    // The picture's format and size, aspect 1.
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }

protected:
    explicit CPictureWorkerSource(const char *threadName);

    // The source keeps its own state and run flag in these instead of the base's (so Abort does
    // not stop its worker); call from the constructor.
    void useControlFlags(std::atomic<int32_t> *state, std::atomic<bool> *running);
    // Stops a running worker; derived destructors call it while their members still exist.
    void stopWorker();
    // Wakes a worker blocked outside the queue, before it is stopped.
    virtual void wakeWorker() {}
    // Called by Close once the worker has stopped, before the state turns closed.
    virtual void releasePicture() {}
    bool workerRunning() const { return *m_runFlag; }

    CQueue m_queue;
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int32_t> m_pixelFormat{-1};

private:
    void runWorker(int32_t state);

    const char *m_threadName;
    std::atomic<int32_t> *m_control;
    std::atomic<bool> *m_runFlag;
};
