#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The preview stream server as the engine sees it.
class IOutputManager
{
public:
    virtual ~IOutputManager() = default;
    // A packed 24-bit RGB picture of the server's input size (rows aligned to 64 bytes) captured
    // at timeMs: 0 without clients, else the encoder's result, -1 when no frame could be made.
    virtual int pushFrame(const uint8_t *rgb, int64_t timeMs) = 0;
    // A new client endpoint "tcp://host:port?listen=1": 0, or -1 when no port or stream.
    virtual int addClient(const std::string &host, std::string *endpoint) = 0;
    // Unknown endpoints are ignored.
    virtual void removeClient(const std::string &endpoint) = 0;
    virtual size_t clientCount() = 0;
};
