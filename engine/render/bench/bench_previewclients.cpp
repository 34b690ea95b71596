// The preview stream server encodes each picture once and writes the same MPEG-TS to every
// client: serving 4 clients should cost about the CPU of serving 1. Each run pushes 90 pictures
// of 640x360 to the server with N clients connected on 127.0.0.1 (each drained by a reader
// thread) and reports the process CPU time per picture; compare cpu_ms_per_picture of N=4 with
// N=1 in the same run.
#include "engine/render/zpcoutputstream.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <ctime>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPreviewPictures = 90;

double previewCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int previewPortOf(const std::string &endpoint)
{
    // tcp://127.0.0.1:PORT?listen=1
    const size_t colon = endpoint.rfind(':');
    return colon == std::string::npos ? -1 : std::atoi(endpoint.c_str() + colon + 1);
}

int previewConnect(int port)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0)
            return fd;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void BM_PreviewServeClients(benchmark::State &state)
{
    const int clients = static_cast<int>(state.range(0));
    double cpuPerPicture = 0;
    int64_t bytesRead = 0;
    for (auto _ : state) {
        ZPCOutputStream server;
        if (server.init(640, 360, 15) != 0) {
            state.SkipWithError("encoder not available");
            return;
        }
        std::vector<int> sockets;
        std::vector<std::thread> readers;
        std::atomic<int64_t> received{0};
        for (int i = 0; i < clients; ++i) {
            std::string endpoint;
            if (server.addClient("127.0.0.1", &endpoint) != 0) {
                state.SkipWithError("client refused");
                return;
            }
            const int fd = previewConnect(previewPortOf(endpoint));
            if (fd < 0) {
                state.SkipWithError("cannot connect");
                return;
            }
            sockets.push_back(fd);
            readers.emplace_back([fd, &received]() {
                char buffer[65536];
                for (;;) {
                    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
                    if (n <= 0)
                        break;
                    received += n;
                }
            });
        }
        std::vector<uint8_t> rgb(static_cast<size_t>(server.inputStride()) * 360);
        const double before = previewCpuSeconds();
        for (int n = 0; n < kPreviewPictures; ++n) {
            for (size_t i = 0; i < rgb.size(); ++i)
                rgb[i] = static_cast<uint8_t>(i / 97 + n * 5);
            server.pushFrame(rgb.data(), static_cast<int64_t>(n) * 1000 / 15 + 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Let the last pictures reach the clients
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double cpu = previewCpuSeconds() - before;
        for (int fd : sockets)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread &reader : readers)
            reader.join();
        for (int fd : sockets)
            ::close(fd);
        cpuPerPicture = cpu * 1000.0 / kPreviewPictures;
        bytesRead = received.load();
    }
    state.counters["cpu_ms_per_picture"] = cpuPerPicture;
    state.counters["bytes_per_client"] = double(bytesRead) / clients;
}

} // namespace

BENCHMARK(BM_PreviewServeClients)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
