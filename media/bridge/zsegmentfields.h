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

inline bool join(QSharedMemory &memory, qint64 size)
{
    if (!memory.isAttached() && !memory.attach(QSharedMemory::ReadWrite))
        return false;
    return memory.size() >= size;
}
} // namespace zsegmentfields
