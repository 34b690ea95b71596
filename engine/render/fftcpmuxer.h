#pragma once

#include "ffmuxer.h"

// Serves MPEG-TS to one TCP client at a time on a listening URL ("tcp://host:port?listen=1"):
// waits for a client on thread "TcpMuxer", writes a fresh stream to it, and listens again when
// it goes. Packets made while no client is connected are dropped.
class FFTcpMuxer : public FFMuxer
{
public:
    explicit FFTcpMuxer(const std::string &listenUrl);
    ~FFTcpMuxer() override;

    int open() override;
    void close() override;
    // Pause before the first listen (1 s) and before listening again (3 s).
    void setStartDelayMs(int ms) { m_startDelayMs = ms; }
    void setRelistenDelayMs(int ms) { m_relistenDelayMs = ms; }
    // Clients served so far.
    int clientsServed() const { return m_clients.load(); }

protected:
    int ThreadProc() override;

private:
    int m_startDelayMs = 1000;
    int m_relistenDelayMs = 3000;
    std::atomic<int> m_clients{0};
};
