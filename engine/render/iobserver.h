#pragma once

struct AVPacket;
class IObservable;

// Receives the packets an observable hands out.
class IObserver
{
public:
    virtual void onNotify(IObservable *source, AVPacket *packet) = 0;

protected:
    ~IObserver() = default;
};
