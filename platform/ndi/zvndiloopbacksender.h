#pragma once

#include <string>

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

private:
    ZvNdiLoopbackSender() = default;
    bool listen();
    bool announce(const std::string &groups);

    int m_listenFd = -1;
    int m_announceFd = -1;
    std::string m_file;
    std::string m_name;
    std::string m_url;
    NDIlib_source_t m_source{};
};
