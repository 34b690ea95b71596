// Mapped-image blocks: the input is a producer's shared block (header words, two picture slots,
// pictures). The source opens it, the producer's hold is released and one picture announced; the
// source's worker takes what the slots describe.
#include "engine/render/cmapimage.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "zvfuzzsupport.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
std::string mapImageBlock;
std::string mapImageSemaphore;

uint32_t mapImageWord(const uint8_t *view, uint32_t offset)
{
    return __atomic_load_n(reinterpret_cast<const uint32_t *>(view + offset), __ATOMIC_ACQUIRE);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    av_log_set_level(AV_LOG_QUIET);
    mapImageBlock = "zvfuzz-map-" + std::to_string(::getpid());
    mapImageSemaphore = "zvfuzz-sem-" + std::to_string(::getpid());
    std::atexit([] {
        ::shm_unlink(("/" + mapImageBlock).c_str());
        ::sem_unlink(("/" + mapImageSemaphore).c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string block = "/" + mapImageBlock;
    const int fd = ::shm_open(block.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        abort();
    sem_t *semaphore = ::sem_open(("/" + mapImageSemaphore).c_str(), O_CREAT, 0600, 0);
    if (semaphore == SEM_FAILED)
        abort();
    while (::sem_trywait(semaphore) == 0) {
    }

    CMapImage *source = new CMapImage;
    source->Init();
    const std::u16string semaphoreName(mapImageSemaphore.begin(), mapImageSemaphore.end());
    const std::u16string blockName(mapImageBlock.begin(), mapImageBlock.end());
    if (source->Open(u"fuzz", semaphoreName, blockName, 0) && size >= CMapImage::kHeaderSize) {
        uint8_t *view = static_cast<uint8_t *>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        if (view == MAP_FAILED)
            abort();
        const uint32_t taken = mapImageWord(view, CMapImage::kTakenWord);
        // The producer's side: release the hold and announce a picture
        __atomic_store_n(reinterpret_cast<uint32_t *>(view + CMapImage::kHoldWord), 0u, __ATOMIC_RELEASE);
        ::sem_post(semaphore);
        source->Play();
        // Until the picture is taken, or the worker took the announcement and left the slot
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        int idle = 0;
        while (mapImageWord(view, CMapImage::kTakenWord) == taken && std::chrono::steady_clock::now() < deadline &&
               idle < 5) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            int pending = 1;
            ::sem_getvalue(semaphore, &pending);
            idle = pending == 0 ? idle + 1 : 0;
        }
        int32_t format = 0;
        int32_t width = 0;
        int32_t height = 0;
        float aspect = 0;
        source->GetVideoFormat(&format, &width, &height, &aspect);
        ::munmap(view, size);
    }
    source->Close();
    source->Release();
    ::close(fd);
    ::sem_close(semaphore);
    ::shm_unlink(block.c_str());
    return 0;
}
