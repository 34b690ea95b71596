#include "zvndiloopbacksender.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include "zvndiannouncedir.h"

ZvNdiLoopbackSender *ZvNdiLoopbackSender::create(const NDIlib_send_create_t *settings)
{
    ZvNdiLoopbackSender *sender = new ZvNdiLoopbackSender;
    std::string name = settings && settings->p_ndi_name && settings->p_ndi_name[0] ? settings->p_ndi_name
                                                                                   : program_invocation_short_name;
    sender->m_name = ZvNdiAnnounceDir::machineName() + " (" + name + ")";
    const std::string groups = settings && settings->p_groups ? settings->p_groups : "";
    if (!sender->listen() || !sender->announce(groups)) {
        delete sender;
        return nullptr;
    }
    sender->m_source.p_ndi_name = sender->m_name.c_str();
    sender->m_source.p_url_address = sender->m_url.c_str();
    return sender;
}

ZvNdiLoopbackSender::~ZvNdiLoopbackSender()
{
    if (m_announceFd >= 0) {
        ::unlink(m_file.c_str());
        ::close(m_announceFd);
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

bool ZvNdiLoopbackSender::listen()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 8) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return true;
}

bool ZvNdiLoopbackSender::announce(const std::string &groups)
{
    const std::string dir = ZvNdiAnnounceDir::path();
    if (dir.empty())
        return false;
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char base[96];
    // Fixed-width time first, so that file names sort in announcement order
    std::snprintf(base, sizeof base, "%016llx-%d-%u", static_cast<unsigned long long>(now.tv_sec) * 1000000000ull
                  + static_cast<unsigned long long>(now.tv_nsec), static_cast<int>(::getpid()), counter++);
    const std::string temp = dir + "/." + base + ".tmp";
    m_file = dir + "/" + base + ".src";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Locked before it becomes visible, so a reader never takes a live file for a stale one
    if (::flock(fd, LOCK_EX) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ZvNdiAnnouncement announcement;
    announcement.name = m_name;
    announcement.url = m_url;
    announcement.groups = groups;
    const std::string text = ZvNdiAnnounceDir::format(announcement);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
        || ::rename(temp.c_str(), m_file.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    m_announceFd = fd;
    return true;
}
