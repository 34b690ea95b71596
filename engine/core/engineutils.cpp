#include "engineutils.h"

#include "cengineclock.h"
#include "itimesource.h"

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace EngineUtils {

const char16_t *playerStateName(int32_t state)
{
    static const char16_t *const names[] = {u"Ready",   u"Opening", u"Opened",        u"Open Failed",
                                            u"Buffering", u"Seeking", u"Seek Complete", u"Pausing",
                                            u"Paused",  u"Playing", u"Looped",        u"Play Complete",
                                            u"Stoping", u"Stoped",  u"Closing",       u"Closed"};
    if (state < 0 || state > 15)
        return u"Unknown";
    return names[state];
}

int64_t utcMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void preciseSleep(int ms)
{
    CEngineClock::timeSource()->sleepMs(ms);
}

bool waitForTick(int64_t due, int64_t now, const std::function<int64_t()> &clock,
                 const std::function<bool(int64_t us)> &wait, int64_t stepUs)
{
    if (due <= now)
        return false;
    if (due - now > 1 && wait((due - now - 1) * 1000))
        return true;
    const int64_t steps = stepUs > 0 ? 2000 / stepUs + 1 : 0;
    for (int64_t step = 0; step < steps; ++step) {
        const int64_t time = clock();
        if (time >= due || time < now)
            return false;
        if (wait(stepUs))
            return true;
    }
    return false;
}

int freeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        socklen_t length = sizeof(address);
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    if (::close(fd) != 0)
        return 0;
    return port;
}

} // namespace EngineUtils
