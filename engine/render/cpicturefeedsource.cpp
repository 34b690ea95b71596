#include "cpicturefeedsource.h"

#include "engine/playback/cmediasample.h"
#include "engine/playback/playbacktypes.h"

#include <chrono>
#include <thread>

CPictureFeedSource::CPictureFeedSource()
    : CPictureWorkerSource("MemoryImage")
{
    useControlFlags(&m_ownState, &m_ownRunning);
}

CPictureFeedSource::~CPictureFeedSource()
{
    // The run flag is ours: the worker stops while it exists
    stopWorker();
}

void CPictureFeedSource::resetFeed(int32_t state)
{
    resetState();
    m_ownState = state;
    m_width = 0;
    m_height = 0;
    m_pixelFormat = -1;
    m_ownSeekPending = false;
    m_ownSeekPosition = -1;
    m_current = 0;
    m_ownRunning = true;
    m_awaitingFirstFrame = true;
}

void CPictureFeedSource::openFeed(const char *queueName)
{
    m_queue.open(queueName, 3);
    m_queue.start();
    m_opened = true;
}

void CPictureFeedSource::Seek(int64_t position)
{
    m_ownSeekPosition = position;
    m_ownSeekPending = true;
    m_endOfStream = false;
}

bool CPictureFeedSource::takeSeek()
{
    if (!m_ownSeekPending)
        return false;
    m_queue.clear();
    CMediaSample *marker = new CMediaSample;
    marker->setFlush(true, true, 0);
    m_queue.push(marker);
    m_ownSeekPending = false;
    return true;
}

void CPictureFeedSource::feedSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
