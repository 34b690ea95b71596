#include "cmapimage.h"

#include "platform/busguard/cbusguard.h"

#include "engine/core/cenginelog.h"
#include "cglrender.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/ctextconv.h"
#include "engine/core/framehelpers.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace {
// Waits up to 100 ms for one count of the semaphore; true when one was taken.
bool mapImageWaitSemaphore(sem_t *semaphore)
{
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += 100 * 1000 * 1000;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(semaphore, &deadline) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}
} // namespace

CMapImage::CMapImage() = default;

CMapImage::~CMapImage()
{
    if (isRunning() || m_semaphore || m_block.view())
        Close();
}

bool CMapImage::Init()
{
    resetFeed(PS_READY);
    m_window = 0;
    return true;
}

bool CMapImage::blockUsable()
{
    if (!m_block.view() || m_blockDropped.load())
        return false;
    if (m_block.intact())
        return true;
    if (!m_blockDropped.exchange(true))
        CEngineLog::logToHost("CMapImage: block %s shrank, dropped", CTextConv::toUtf8(m_mappingName).c_str());
    return false;
}

uint32_t CMapImage::word(uint32_t offset) const
{
    return __atomic_load_n(reinterpret_cast<const uint32_t *>(m_block.view() + offset), __ATOMIC_ACQUIRE);
}

void CMapImage::setWord(uint32_t offset, uint32_t value)
{
    __atomic_store_n(reinterpret_cast<uint32_t *>(m_block.view() + offset), value, __ATOMIC_RELEASE);
}

bool CMapImage::Open(const std::u16string &name, const std::u16string &semaphoreName, const std::u16string &mappingName,
                     uintptr_t window)
{
    addLine("CMapImage::Open");
    m_name = name;
    m_semaphoreName = semaphoreName;
    m_mappingName = mappingName;
    m_window = window;
    m_ownState = PS_OPENING;
    m_width = 0;
    m_height = 0;
    m_blockDropped = false;

    const std::string semaphore = CMapMemory::posixName(CTextConv::toUtf8(semaphoreName));
    if (!semaphore.empty()) {
        sem_t *handle = sem_open(semaphore.c_str(), 0);
        m_semaphore = handle == SEM_FAILED ? nullptr : handle;
    }
    if (m_semaphore && m_block.open(CTextConv::toUtf8(mappingName), false, 0)) {
        // The header must fit before any word of it is read
        if (m_block.size() >= kHeaderSize && word(0) == kTag) {
            const uint32_t w = word(kSlotBase + 8);
            const uint32_t h = word(kSlotBase + 12);
            const bool sized = w > 0 && h > 0 && w <= static_cast<uint32_t>(CGLRender::maxTextureWidth()) &&
                               h <= static_cast<uint32_t>(CGLRender::maxTextureHeight());
            m_width = sized ? static_cast<int32_t>(w) : 1920;
            m_height = sized ? static_cast<int32_t>(h) : 1080;
            m_pixelFormat = AV_PIX_FMT_BGR0;
            setWord(kHoldWord, 1);
            setWord(kAttachedWord, 1);
        } else {
            CEngineLog::logToHost("CMapImage::Open block %s is not a picture block", CTextConv::toUtf8(mappingName).c_str());
            m_block.close();
        }
    }
    if (m_width == 0 || m_height == 0)
        return false;
    openFeed("MapImageOutput");
    return true;
}

CBaseInputSource *CMapImage::Clone()
{
    auto *copy = new CMapImage;
    copy->Init();
    return finishClone(copy, copy->Open(m_name, m_semaphoreName, m_mappingName, m_window));
}

void CMapImage::wakeWorker()
{
    if (m_semaphore)
        sem_post(m_semaphore);
    if (blockUsable())
        setWord(kAttachedWord, 0);
}

void CMapImage::Close()
{
    addLine("CMapImage::Close");
    CPictureFeedSource::Close();
    m_block.close();
    if (m_semaphore)
        sem_close(m_semaphore);
    m_semaphore = nullptr;
    m_ownState = PS_CLOSED;
}

int CMapImage::ThreadProc()
{
    if (!m_block.view() || !m_semaphore || !m_ownRunning)
        return 0;
    int64_t timestamp = 0;
    uint32_t next = 0;
    while (m_ownRunning && m_block.view()) {
        if (!blockUsable())
            break;
        if (m_ownState != PS_PLAYING || word(kHoldWord) != 0) {
            feedSleep(10);
            continue;
        }
        if (takeSeek())
            timestamp = m_ownSeekPosition;
        if (!mapImageWaitSemaphore(m_semaphore))
            continue;
        if (!m_ownRunning || !blockUsable())
            break;
        const uint32_t slot = kSlotBase + next * kSlotSize;
        if (word(slot) == 0) {
            feedSleep(1);
            continue;
        }
        takeSlot(slot, timestamp);
        if (!blockUsable())
            break;
        setWord(slot, 0);
        setWord(kTakenWord, word(kTakenWord) + 1);
        next ^= 1u;
        setWord(kNextSlotWord, next);
    }
    return 0;
}

void CMapImage::takeSlot(uint32_t slot, int64_t timestamp)
{
    // Everything the producer wrote is read once and checked against the block
    const uint64_t width = word(slot + 8);
    const uint64_t height = word(slot + 12);
    const uint64_t rowBytes = word(slot + 16);
    const uint64_t offset = word(slot + 20);
    if (width == 0 || height == 0 || width > static_cast<uint64_t>(CGLRender::maxTextureWidth()) ||
        height > static_cast<uint64_t>(CGLRender::maxTextureHeight())) {
        CEngineLog::logToHost("CMapImage: picture size %llux%llu refused", static_cast<unsigned long long>(width),
                              static_cast<unsigned long long>(height));
        return;
    }
    m_width = static_cast<int32_t>(width);
    m_height = static_cast<int32_t>(height);
    if (offset == 0)
        return;
    if (rowBytes < width * 4 || offset < kHeaderSize || offset + rowBytes * height > m_block.size()) {
        CEngineLog::logToHost("CMapImage: picture at %llu (%llu bytes per row) outside the block",
                              static_cast<unsigned long long>(offset), static_cast<unsigned long long>(rowBytes));
        return;
    }
    // The size is checked again right before the copy: the producer may have cut the block
    if (!blockUsable())
        return;
    m_awaitingFirstFrame = false;
    AVFrame *frame = FrameHelpers::allocVideoFrame(static_cast<int>(width), static_cast<int>(height), 0, AV_PIX_FMT_BGR0);
    if (!frame)
        return;
    const uint8_t *source = m_block.view() + offset;
    // A block cut between the check and the copy ends the copy, not the process
    const bool copied = CBusGuard::run([&] {
        for (uint64_t row = 0; row < height; ++row)
            std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(row) * frame->linesize[0], source + row * rowBytes,
                        static_cast<size_t>(width * 4));
    });
    if (!copied) {
        av_frame_free(&frame);
        if (!m_blockDropped.exchange(true))
            CEngineLog::logToHost("CMapImage: block %s shrank during a copy, dropped", CTextConv::toUtf8(m_mappingName).c_str());
        return;
    }
    CMediaSample *sample = new CMediaSample(frame, CMediaSample::KindVideo);
    av_frame_free(&frame);
    sample->setPts(timestamp);
    sample->setDuration(0);
    if (m_queue.push(sample))
        m_current = timestamp;
}
