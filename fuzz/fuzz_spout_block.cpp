// The Spout stand-in's shared blocks: the input is a sender's block (header, then the picture). The
// sender's process id and name are set to this process's, as a live sender's would be; the
// receiver attaches, reads the picture size and copies the picture.
#include "zvfuzzsupport.h"
#include "platform/spout/zvspoutsegment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string spoutBlockSender;
std::string spoutBlockName;

void spoutBlockPatch(std::vector<uint8_t> &block, size_t offset, const void *value, size_t length)
{
    if (offset < block.size())
        std::memcpy(block.data() + offset, value, std::min(length, block.size() - offset));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    spoutBlockSender = "zvfuzz" + std::to_string(::getpid());
    spoutBlockName = ZvSpoutSegment::blockName(spoutBlockSender);
    std::atexit([] { ::shm_unlink(spoutBlockName.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> block(data, data + size);
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    spoutBlockPatch(block, offsetof(ZvSpoutSegment::Header, pid), &pid, sizeof pid);
    spoutBlockPatch(block, offsetof(ZvSpoutSegment::Header, name), spoutBlockSender.c_str(), spoutBlockSender.size() + 1);
    const int fd = ::shm_open(spoutBlockName.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(block.size())) != 0 ||
        ::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()))
        abort();
    ::close(fd);

    ZvSpoutSegment::senderNames();
    ZvSpoutSegment receiver;
    if (receiver.attach(spoutBlockSender)) {
        uint32_t width = 0;
        uint32_t height = 0;
        receiver.size(&width, &height);
        uint64_t lastFrame = 0;
        width = height = 0;
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 3; ++i) {
            const int result = receiver.read(pixels.empty() ? nullptr : pixels.data(), &width, &height, &lastFrame,
                                             i == 1, i == 2);
            if (result == 2) {
                // Sizes the receiver believed: at most the block it mapped
                if (static_cast<uint64_t>(width) * height * 4 > block.size())
                    abort();
                pixels.assign(static_cast<size_t>(width) * height * 4, 0);
            } else if (result != 1) {
                break;
            }
            lastFrame = 0;
        }
        receiver.close();
    }
    ::shm_unlink(spoutBlockName.c_str());
    return 0;
}
