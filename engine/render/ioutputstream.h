#pragma once

struct AVPacket;

// A destination of encoded packets that starts and stops on its own.
class IOutputStream
{
public:
    virtual ~IOutputStream() = default;
    virtual bool start() = 0;
    virtual void stop() = 0;
    // 0 when written or dropped, negative on a write failure.
    virtual int writePacket(AVPacket *packet) = 0;
};
