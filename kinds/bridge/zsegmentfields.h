#pragma once

#include <QSharedMemory>
#include <QtEndian>
#include <cstring>

// Fields of the frame segments: 32-bit integers little-endian at any offset, flags one byte,
// and the segment's lock held for a scope.
namespace zsegmentfields {
inline qint32 readInt(const uchar *at)
{
    return qFromLittleEndian<qint32>(at);
}

inline void writeInt(uchar *at, qint32 value)
{
    qToLittleEndian<qint32>(value, at);
}

// Lock of the segment for the scope; nothing is locked when the lock cannot be taken.
class Lock
{
public:
    explicit Lock(QSharedMemory &memory) : m_memory(memory), m_locked(memory.lock()) {}
    ~Lock()
    {
        if (m_locked)
            m_memory.unlock();
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    QSharedMemory &m_memory;
    bool m_locked;
};

// Makes the segment of that size, or joins it when it is there already.
inline bool createOrJoin(QSharedMemory &memory, qint64 size)
{
    if (memory.isAttached())
        return true;
    if (memory.create(int(size), QSharedMemory::ReadWrite))
        return true;
    return memory.attach(QSharedMemory::ReadWrite) && memory.size() >= size;
}

// The writer's start: makes or joins the segment of two buffers of that size and marks both taken
// (the flag byte that starts each buffer) until its first frame, so a reader that joins before it
// reads nothing.
inline bool createBothTaken(QSharedMemory &memory, qint64 bufferBytes)
{
    if (!createOrJoin(memory, 2 * bufferBytes))
        return false;
    Lock lock(memory);
    auto *base = static_cast<uchar *>(memory.data());
    base[0] = 1;
    base[bufferBytes] = 1;
    return true;
}

inline bool join(QSharedMemory &memory, qint64 size)
{
    if (!memory.isAttached() && !memory.attach(QSharedMemory::ReadWrite))
        return false;
    return memory.size() >= size;
}
} // namespace zsegmentfields
