// A second process for the source tests: writes pictures the way outside producers do.
//   zvsourcesproducer map <block> <semaphore> <width> <height> <pictures> <slot0 width> <slot0 height> <mode>
//     mode: "normal"; "keephold" (never clears the hold word); "badfirst" (the first picture lies
//     outside the block). Prints "ready" once the block exists, "done" after the last picture,
//     and removes block and semaphore when its standard input closes.
#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
uint32_t *producerWord(uint8_t *block, uint32_t offset)
{
    return reinterpret_cast<uint32_t *>(block + offset);
}

uint32_t producerLoad(uint8_t *block, uint32_t offset)
{
    return __atomic_load_n(producerWord(block, offset), __ATOMIC_ACQUIRE);
}

void producerStore(uint8_t *block, uint32_t offset, uint32_t value)
{
    __atomic_store_n(producerWord(block, offset), value, __ATOMIC_RELEASE);
}

// Waits up to five seconds for the word to take the value.
bool producerAwait(uint8_t *block, uint32_t offset, uint32_t value)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (producerLoad(block, offset) != value) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void producerWaitForStdinClose()
{
    char buffer[64];
    while (::read(0, buffer, sizeof(buffer)) > 0) {
    }
}

int producerMap(int argc, char **argv)
{
    if (argc < 10)
        return 2;
    const std::string blockName = std::string("/") + argv[2];
    const std::string semaphoreName = std::string("/") + argv[3];
    const uint32_t width = static_cast<uint32_t>(std::atoi(argv[4]));
    const uint32_t height = static_cast<uint32_t>(std::atoi(argv[5]));
    const int pictures = std::atoi(argv[6]);
    const uint32_t slot0Width = static_cast<uint32_t>(std::atoi(argv[7]));
    const uint32_t slot0Height = static_cast<uint32_t>(std::atoi(argv[8]));
    const std::string mode = argv[9];

    const uint32_t header = 128;
    const uint32_t pictureBytes = width * height * 4;
    const uint32_t size = header + 2 * pictureBytes;
    const int fd = ::shm_open(blockName.c_str(), O_CREAT | O_RDWR, 0600);
    if (fd < 0 || ::ftruncate(fd, size) != 0)
        return 3;
    auto *block = static_cast<uint8_t *>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (block == MAP_FAILED)
        return 3;
    sem_t *semaphore = ::sem_open(semaphoreName.c_str(), O_CREAT, 0600, 0);
    if (semaphore == SEM_FAILED)
        return 4;
    std::memset(block, 0, header);
    producerStore(block, 8, size);
    producerStore(block, 36 + 8, slot0Width);
    producerStore(block, 36 + 12, slot0Height);
    producerStore(block, 0, 16);
    std::printf("ready\n");
    std::fflush(stdout);

    // Starts producing once a reader is attached
    if (!producerAwait(block, 12, 1))
        return 5;
    if (mode != "keephold")
        producerStore(block, 4, 0);
    for (int i = 0; i < pictures; ++i) {
        const uint32_t slot = 36 + 24 * static_cast<uint32_t>(i % 2);
        if (!producerAwait(block, slot, 0))
            return 6;
        const uint32_t offset = header + static_cast<uint32_t>(i % 2) * pictureBytes;
        uint8_t *pixels = block + offset;
        for (uint32_t p = 0; p < width * height; ++p) {
            // Blue, green, red, unused: the picture's number in blue, the row in green
            pixels[p * 4 + 0] = static_cast<uint8_t>(40 * (i + 1));
            pixels[p * 4 + 1] = static_cast<uint8_t>(p / width);
            pixels[p * 4 + 2] = 200;
            pixels[p * 4 + 3] = 0;
        }
        producerStore(block, slot + 8, width);
        producerStore(block, slot + 12, height);
        producerStore(block, slot + 16, width * 4);
        producerStore(block, slot + 20, (mode == "badfirst" && i == 0) ? size - 4 : offset);
        producerStore(block, slot, 1);
        ::sem_post(semaphore);
    }
    std::printf("done\n");
    std::fflush(stdout);
    producerWaitForStdinClose();
    ::sem_close(semaphore);
    ::sem_unlink(semaphoreName.c_str());
    ::munmap(block, size);
    ::close(fd);
    ::shm_unlink(blockName.c_str());
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "map") == 0)
        return producerMap(argc, argv);
    return 2;
}
