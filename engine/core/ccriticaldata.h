#pragma once

#include <atomic>
#include <cstdint>

// Hands changed settings of a scene object from API threads to the render thread without ever
// blocking the render thread. Setters change a pending copy between BeginWrite and EndWrite;
// the render thread moves it to the current copy with ApplyPending once per frame.
class CCriticalData
{
public:
    CCriticalData() = default;
    CCriticalData(const CCriticalData &) = delete;
    CCriticalData &operator=(const CCriticalData &) = delete;
    virtual ~CCriticalData();

    // Render thread: false at once when nothing is pending or a writer is inside.
    virtual bool TryBeginRead();
    // Render thread: clears reading and pending.
    virtual void EndRead();
    // API thread: waits for other writers and for a running copy; answers false (no meaning).
    virtual bool BeginWrite();
    // API thread: clears writing and marks the settings pending.
    virtual void EndWrite();
    // Render thread: copies pending to current when TryBeginRead succeeds; true when it copied.
    virtual bool ApplyPending() = 0;

    bool isPending() const { return m_pending.load() != 0; }

protected:
    // API thread: runs the change on the pending copy between BeginWrite and EndWrite.
    template <typename Change>
    void writePending(Change &&change)
    {
        BeginWrite();
        change();
        EndWrite();
    }

private:
    std::atomic<int32_t> m_reading{0};
    std::atomic<int32_t> m_writing{0};
    std::atomic<int32_t> m_pending{0};
};
