#pragma once

#include "cbaseinputsource.h"
#include "cmapmemory.h"
#include "cqueue.h"
#include "cthread.h"

#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <string>

// The media source of pictures another process writes into a named shared-memory block with two
// picture slots, announcing each on a named semaphore. Block layout (little-endian 32-bit words):
//   0 tag (16), 4 hold (reader sets 1 at open, producer clears), 8 block size, 12 reader attached,
//   24 pictures taken, 28 slot the reader takes next,
//   36 + 24 * i slot i: ready, -, width, height, bytes per row, offset of the first row.
// Pictures are BGR0, top row first. Live source: frames carry the last seek position.
class CMapImage : public CBaseInputSource, public CThread
{
public:
    static constexpr uint32_t kTag = 16;
    static constexpr uint32_t kHoldWord = 4;
    static constexpr uint32_t kSizeWord = 8;
    static constexpr uint32_t kAttachedWord = 12;
    static constexpr uint32_t kTakenWord = 24;
    static constexpr uint32_t kNextSlotWord = 28;
    static constexpr uint32_t kSlotBase = 36;
    static constexpr uint32_t kSlotSize = 24;
    static constexpr uint32_t kHeaderSize = kSlotBase + 2 * kSlotSize;

    CMapImage();
    ~CMapImage() override;

    bool Init() override;
    void Uninit() override { resetState(); }
    CBaseInputSource *Clone() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(int64_t position) override;
    int64_t GetCurrentPosition() override { return m_current; }
    int64_t GetDuration() override { return 0; }
    int32_t GetPlayStatus() override { return m_ownState; }
    int32_t GetSourceKind() override { return 1; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }

    // Opens the producer's semaphore and block (names as the producer gave them); false for a
    // missing semaphore or block, a block too small or a wrong tag. State 1.
    bool Open(const std::u16string &name, const std::u16string &semaphoreName, const std::u16string &mappingName,
              uintptr_t window);

protected:
    int ThreadProc() override;

private:
    uint32_t word(uint32_t offset) const;
    void setWord(uint32_t offset, uint32_t value);
    // Copies slot's picture into a queued frame when its size and offset lie inside the block.
    void takeSlot(uint32_t slot, int64_t timestamp);

    std::u16string m_name;
    std::u16string m_semaphoreName;
    std::u16string m_mappingName;
    uintptr_t m_window = 0;
    CQueue m_queue;
    std::atomic<bool> m_ownRunning{true};
    std::atomic<int32_t> m_ownState{0};
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    std::atomic<int32_t> m_pixelFormat{-1};
    std::atomic<int64_t> m_ownSeekPosition{-1};
    std::atomic<bool> m_ownSeekPending{false};
    std::atomic<int64_t> m_current{0};
    sem_t *m_semaphore = nullptr;
    CMapMemory m_block;
};
