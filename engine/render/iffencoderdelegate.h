#pragma once

struct AVPacket;
class FFMediaEncoder;

// Receives the packets of an encoder, on the encoder's thread (under its receivers' mutex).
class IFFEncoderDelegate
{
public:
    virtual void OnPacket(AVPacket *packet, FFMediaEncoder *encoder) = 0;
    virtual int isPacketReceiver() { return 1; }

protected:
    ~IFFEncoderDelegate() = default;
};
