#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "Processing.NDI.Lib.h"

// A loopback sender: listens on 127.0.0.1 and announces itself for the life of the object.
class ZvNdiLoopbackSender
{
public:
    // Null when no listening socket or no announcement could be made.
    static ZvNdiLoopbackSender *create(const NDIlib_send_create_t *settings);
    ~ZvNdiLoopbackSender();

    const NDIlib_source_t *source() const { return &m_source; }
    int listenSocket() const { return m_listenFd; }
    const std::string &announcementFile() const { return m_file; }

    // Writes the picture to every connected receiver (a receiver that cannot take it is
    // dropped); with video clocking, waits for the frame's slot first.
    void sendVideo(const NDIlib_video_frame_v2_t *frame);
    // Accepts waiting receivers (waiting up to the time-out for one) and counts the connections.
    int connections(uint32_t timeoutMs);

private:
    ZvNdiLoopbackSender() = default;
    bool listen();
    bool announce(const std::string &groups);
    void acceptWaiting(int timeoutMs);

    int m_listenFd = -1;
    int m_announceFd = -1;
    std::string m_file;
    std::string m_name;
    std::string m_url;
    NDIlib_source_t m_source{};
    bool m_clockVideo = false;
    std::mutex m_clientsLock;
    std::vector<int> m_clients;
    bool m_paced = false;
    std::chrono::steady_clock::time_point m_nextSlot;
};
