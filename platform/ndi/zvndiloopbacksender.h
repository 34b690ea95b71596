#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Processing.NDI.Lib.h"

// A loopback sender: listens on 127.0.0.1 and announces itself for the life of the object. It
// takes receivers of its own user only, at most kMaxClients of them, and never waits for one:
// a receiver that cannot take a whole picture at once gets the rest later and loses the
// pictures sent meanwhile.
class ZvNdiLoopbackSender
{
public:
    static constexpr size_t kMaxClients = 8;
    // A receiver that took no byte for this long is dropped.
    static constexpr int kStalledClientMs = 10000;

    // Null when no listening socket or no announcement could be made.
    static ZvNdiLoopbackSender *create(const NDIlib_send_create_t *settings);
    ~ZvNdiLoopbackSender();

    const NDIlib_source_t *source() const { return &m_source; }
    int listenSocket() const { return m_listenFd; }
    const std::string &announcementFile() const { return m_file; }

    // Writes the picture to every connected receiver without blocking on any of them; with video
    // clocking, waits for the frame's slot first. Pictures sent since construction, per receiver
    // skipped while it still takes an earlier one.
    void sendVideo(const NDIlib_video_frame_v2_t *frame);
    // Accepts waiting receivers (waiting up to the time-out for one) and counts the connections.
    int connections(uint32_t timeoutMs);
    // The user owning the other end of a loopback TCP connection (from the kernel's socket
    // table: TCP connections carry no SO_PEERCRED credentials); -1 when it is not found.
    static long peerUser(int fd);

private:
    ZvNdiLoopbackSender() = default;
    bool listen();
    bool announce(const std::string &groups);
    void acceptWaiting(int timeoutMs);

    struct Client
    {
        int fd = -1;
        // The picture being written (shared by the receivers still taking it), how much of it
        // went, and when the receiver last took bytes
        std::shared_ptr<const std::vector<uint8_t>> pending;
        size_t pendingOffset = 0;
        std::chrono::steady_clock::time_point progress;
    };
    // Writes what the socket takes of the bytes without waiting: the count, -1 when the
    // receiver is gone.
    static long sendSome(Client &client, const uint8_t *data, size_t size);
    // Writes what the socket takes of the pending bytes; false when the receiver is gone.
    static bool flush(Client &client);

    int m_listenFd = -1;
    int m_announceFd = -1;
    std::string m_file;
    std::string m_name;
    std::string m_url;
    NDIlib_source_t m_source{};
    bool m_clockVideo = false;
    std::mutex m_clientsLock;
    std::vector<Client> m_clients;
    // The last picture as written: header and rows, one block for every receiver
    std::shared_ptr<std::vector<uint8_t>> m_frame;
    bool m_paced = false;
    std::chrono::steady_clock::time_point m_nextSlot;
};
