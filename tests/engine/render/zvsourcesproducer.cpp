// A second process for the source tests: writes pictures the way outside producers do.
//   zvsourcesproducer map <block> <semaphore> <width> <height> <pictures> <slot0 width> <slot0 height> <mode>
//     mode: "normal"; "keephold" (never clears the hold word); "badfirst" (the first picture lies
//     outside the block). Prints "ready" once the block exists, "done" after the last picture,
//     and removes block and semaphore when its standard input closes.
//   zvsourcesproducer spout <name> <width> <height> <pictures> <interval ms> <mode>
//     Publishes pictures under a Spout sender name (red = 40 x number, green = row, blue 100);
//     mode "grow" doubles the size from the second half on. Prints "done" after the last
//     picture and stays a sender until standard input closes.
//   zvsourcesproducer window <x> <y> <width> <height>
//     Shows an undecorated window at x, y: left half red, right half blue, a green 10 x 10
//     square at (5, 5). Prints "window <id>" once drawn and keeps it on top until standard input
//     closes.
#include "platform/spout/SpoutLibrary.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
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
#include <vector>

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
int producerSpout(int argc, char **argv)
{
    if (argc < 8)
        return 2;
    const char *name = argv[2];
    unsigned int width = static_cast<unsigned int>(std::atoi(argv[3]));
    unsigned int height = static_cast<unsigned int>(std::atoi(argv[4]));
    const int pictures = std::atoi(argv[5]);
    const int interval = std::atoi(argv[6]);
    const bool grow = std::strcmp(argv[7], "grow") == 0;
    SPOUTLIBRARY *spout = GetSpout();
    if (!spout->CreateSender(name, width, height))
        return 3;
    for (int i = 0; i < pictures; ++i) {
        if (grow && i == pictures / 2) {
            width *= 2;
            height *= 2;
        }
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        for (unsigned int p = 0; p < width * height; ++p) {
            pixels[p * 4 + 0] = static_cast<unsigned char>(40 * (i + 1));
            pixels[p * 4 + 1] = static_cast<unsigned char>(p / width);
            pixels[p * 4 + 2] = 100;
            pixels[p * 4 + 3] = 255;
        }
        if (!spout->SendImage(pixels.data(), width, height))
            return 4;
        // Standard input closed: the test is over
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, interval) > 0) {
            char buffer[64];
            if (::read(0, buffer, sizeof(buffer)) <= 0)
                break;
        }
    }
    std::printf("done\n");
    std::fflush(stdout);
    producerWaitForStdinClose();
    spout->ReleaseSender();
    spout->Release();
    return 0;
}

void producerDraw(Display *display, Window window, GC gc, int width, int height)
{
    XSetForeground(display, gc, 0xFF0000);
    XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(width / 2), static_cast<unsigned>(height));
    XSetForeground(display, gc, 0x0000FF);
    XFillRectangle(display, window, gc, width / 2, 0, static_cast<unsigned>(width - width / 2),
                   static_cast<unsigned>(height));
    XSetForeground(display, gc, 0x00FF00);
    XFillRectangle(display, window, gc, 5, 5, 10, 10);
    XRaiseWindow(display, window);
    XSync(display, False);
}

int producerWindow(int argc, char **argv)
{
    if (argc < 6)
        return 2;
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 3;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    attributes.backing_store = Always;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel | CWBackingStore, &attributes);
    XMapRaised(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    // Drawn once it is mapped
    XSelectInput(display, window, ExposureMask);
    XSync(display, False);
    producerDraw(display, window, gc, width, height);
    std::printf("window %lu\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    for (;;) {
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, 20) > 0) {
            char buffer[64];
            if (::read(0, buffer, sizeof(buffer)) <= 0)
                break;
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        producerDraw(display, window, gc, width, height);
    }
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "map") == 0)
        return producerMap(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "spout") == 0)
        return producerSpout(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "window") == 0)
        return producerWindow(argc, argv);
    return 2;
}
