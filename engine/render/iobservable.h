#pragma once

#include <cstddef>

struct AVPacket;
class IObserver;

// Hands each packet to its observers in the order they were added.
class IObservable
{
public:
    virtual void addObserver(IObserver *observer) = 0;
    virtual void removeObserver(IObserver *observer) = 0;
    virtual void clearObservers() = 0;
    virtual void notifyObservers(AVPacket *packet) = 0;
    virtual size_t observerCount() = 0;
    virtual ~IObservable() = default;
};
