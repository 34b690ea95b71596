#pragma once

// Counts the live objects of T; classes inherit it. Main thread only (a plain int).
template <typename T>
class ZObjectCounter
{
public:
    ZObjectCounter() { ++iCount; }
    ZObjectCounter(const ZObjectCounter &) { ++iCount; }
    ZObjectCounter &operator=(const ZObjectCounter &) { return *this; }
    virtual ~ZObjectCounter() { --iCount; }

    static int count() { return iCount; }

private:
    static inline int iCount = 0;
};
