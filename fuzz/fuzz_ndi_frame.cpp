// The NDI stand-in's frame wire: the input is what a loopback source sends on the receiver's
// connection. The receiver finds the source through its announcement, reads pictures until the
// source closes, and every picture it hands out must hold the bytes its header promises.
#include "platform/ndi/Processing.NDI.Lib.h"
#include "zvfuzzsupport.h"
#include "platform/ndi/zvndiannouncedir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
int ndiFrameListener = -1;
std::string ndiFrameUrl;
const char *const ndiFrameName = "ZVFUZZ (frames)";

void ndiFrameSendAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string runtime = ZvFuzz::privateFolder() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The loopback transport, never an installed runtime
    setenv("ZV_NDI_TRANSPORT", "loopback", 1);
    ndiFrameListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(ndiFrameListener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(ndiFrameListener, 8) != 0 ||
        ::getsockname(ndiFrameListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        abort();
    ndiFrameUrl = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // Announced like a loopback sender, under a lock held for the process's life
    const std::string folder = ZvNdiAnnounceDir::path();
    const std::string file = folder + "/zvfuzz-" + std::to_string(::getpid()) + ".src";
    const int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_TRUNC | O_CLOEXEC, 0600);
    if (folder.empty() || fd < 0 || ::flock(fd, LOCK_EX) != 0)
        abort();
    const std::string text = ZvNdiAnnounceDir::format({"", ndiFrameName, ndiFrameUrl, ""});
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        abort();
    NDIlib_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NDIlib_recv_create_v3_t settings{};
    settings.source_to_connect_to.p_ndi_name = ndiFrameName;
    settings.color_format = NDIlib_recv_color_format_BGRX_BGRA;
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    if (!receiver)
        abort();
    NDIlib_video_frame_v2_t video{};
    // The first call connects
    NDIlib_recv_capture_v2(receiver, &video, nullptr, nullptr, 0);
    pollfd waiting{ndiFrameListener, POLLIN, 0};
    if (::poll(&waiting, 1, 2000) != 1)
        abort();
    const int connection = ::accept4(ndiFrameListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        abort();
    ndiFrameSendAll(connection, data, size);
    ::shutdown(connection, SHUT_WR);
    for (size_t i = 0; i < size / 36 + 2; ++i) {
        video = NDIlib_video_frame_v2_t{};
        const NDIlib_frame_type_e type = NDIlib_recv_capture_v2(receiver, &video, nullptr, nullptr, 500);
        if (type != NDIlib_frame_type_video)
            break;
        if (video.xres <= 0 || video.yres <= 0 || video.line_stride_in_bytes <= 0 || !video.p_data)
            abort();
        // The last byte of the picture is there to read
        volatile uint8_t last = video.p_data[static_cast<size_t>(video.line_stride_in_bytes) * video.yres - 1];
        (void)last;
        NDIlib_recv_free_video_v2(receiver, &video);
    }
    ::close(connection);
    NDIlib_recv_destroy(receiver);
    return 0;
}
