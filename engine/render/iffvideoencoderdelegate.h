#pragma once

struct AVPacket;

// Receives the packets of an IFFVideoEncoder, on the encoding thread.
class IFFVideoEncoderDelegate
{
public:
    virtual void onEncodedPacket(AVPacket *packet) = 0;

protected:
    ~IFFVideoEncoderDelegate() = default;
};
