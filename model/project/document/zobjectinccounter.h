#pragma once

// Counts every object of T made since the program started (destruction leaves the count).
// Main thread only.
template <typename T>
class ZObjectIncCounter
{
public:
    ZObjectIncCounter() { ++iCount; }
    ZObjectIncCounter(const ZObjectIncCounter &) { ++iCount; }
    ZObjectIncCounter &operator=(const ZObjectIncCounter &) { return *this; }

    static int count() { return iCount; }

private:
    static inline int iCount = 0;
};
