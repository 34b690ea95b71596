#pragma once

#include "cmapmemory.h"
#include "cpicturefeedsource.h"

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
class CMapImage : public CPictureFeedSource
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
    CBaseInputSource *Clone() override;
    void Close() override;
    int32_t GetSourceKind() override { return 1; }

    // Opens the producer's semaphore and block (names as the producer gave them); false for a
    // missing semaphore or block, a block too small or a wrong tag. State 1.
    bool Open(const std::u16string &name, const std::u16string &semaphoreName, const std::u16string &mappingName,
              uintptr_t window);

protected:
    int ThreadProc() override;
    // Posts the semaphore a waiting worker sleeps on and detaches from the block.
    void wakeWorker() override;

private:
    // False once the block shrank below its mapping (logged once; the block is no longer read).
    bool blockUsable();
    uint32_t word(uint32_t offset) const;
    void setWord(uint32_t offset, uint32_t value);
    // Copies slot's picture into a queued frame when its size and offset lie inside the block.
    void takeSlot(uint32_t slot, int64_t timestamp);

    std::u16string m_name;
    std::u16string m_semaphoreName;
    std::u16string m_mappingName;
    uintptr_t m_window = 0;
    sem_t *m_semaphore = nullptr;
    CMapMemory m_block;
    std::atomic<bool> m_blockDropped{false};
};
