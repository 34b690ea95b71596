#pragma once

#include "ioutputmanager.h"
#include "threadbase.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct AVFrame;
struct SwsContext;
class FFOutputTcpStream;
class MediaVideoEncoder;

// Preview streams for remote-control clients: each picture is encoded once (H.264, 15 frames a
// second, 500 kbit/s) and written as MPEG-TS to the TCP endpoint of every client.
class ZPCOutputStream : public ThreadBase, public IOutputManager
{
public:
    static constexpr int kFrameRate = 15;

    ZPCOutputStream();
    ~ZPCOutputStream() override;

    // The rate argument is not used: the server runs at 15. 0, or -1 when the encoder fails.
    int init(int width, int height, int rate);

    int pushFrame(const uint8_t *rgb, int64_t timeMs) override;
    int addClient(const std::string &host, std::string *endpoint) override;
    void removeClient(const std::string &endpoint) override;
    size_t clientCount() override;

    // Packed RGB row length for the input width.
    int inputStride() const;
    FFOutputTcpStream *client(const std::string &endpoint);

private:
    std::mutex m_lock;
    std::map<std::string, std::unique_ptr<FFOutputTcpStream>> m_clients;
    std::unique_ptr<MediaVideoEncoder> m_encoder;
    SwsContext *m_scaler = nullptr;
    AVFrame *m_input = nullptr;
    int m_frameRate = kFrameRate;
    int m_width = 640;
    int m_height = 360;
};
