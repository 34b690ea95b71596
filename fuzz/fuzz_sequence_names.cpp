// Picture-sequence names: the input's lines name the files of a picture folder. The play order
// must be a strict weak order over any names; the folder is opened as a picture sequence and as
// the "IMG_SEQ:" input.
#include "engine/render/imagesequencedemuxer.h"
#include "engine/render/picturefolder.h"
#include "engine/core/reelboxtypes.h"
#include "engine/render/sequenceframes.h"
#include "zvfuzzsupport.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::string sequenceFolder;

void sequenceEmptyFolder()
{
    std::vector<std::string> files;
    PictureFolder::scanFolder(sequenceFolder, [&files](const std::string &path) {
        files.push_back(path);
        return true;
    });
    for (const std::string &file : files)
        ::unlink(file.c_str());
}

void sequenceCheckOrder(const std::vector<std::string> &names)
{
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i) {
        if (PictureFolder::naturalLess(names[i], names[i]))
            abort();
        for (size_t j = 0; j < n; ++j) {
            const bool ij = PictureFolder::naturalLess(names[i], names[j]);
            if (ij && PictureFolder::naturalLess(names[j], names[i]))
                abort();
            for (size_t k = 0; k < n && ij; ++k) {
                if (PictureFolder::naturalLess(names[j], names[k]) && !PictureFolder::naturalLess(names[i], names[k]))
                    abort();
            }
        }
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), PictureFolder::naturalLess);
    if (!std::is_sorted(sorted.begin(), sorted.end(), PictureFolder::naturalLess))
        abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    av_log_set_level(AV_LOG_QUIET);
    sequenceFolder = ZvFuzz::privateFolder() + "/sequence";
    ::mkdir(sequenceFolder.c_str(), 0700);
    ImageSequenceDemuxer::registerFormat();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> names;
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= text.size() && names.size() < 24) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    sequenceCheckOrder(names);

    sequenceEmptyFolder();
    for (std::string name : names) {
        // A name the file system takes: no "/" or NUL, not "." or "..", at most 200 bytes
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), '\0', '_');
        if (name.empty() || name == "." || name == ".." || name.size() > 200)
            continue;
        const int fd = ::open((sequenceFolder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    FILE_INFO info{};
    SequenceFrames::probeFolder(sequenceFolder.c_str(), &info);

    AVFormatContext *context = nullptr;
    const std::string url = "IMG_SEQ:" + sequenceFolder;
    if (avformat_open_input(&context, url.c_str(), ImageSequenceDemuxer::inputFormat(), nullptr) >= 0) {
        AVPacket *packet = av_packet_alloc();
        for (int i = 0; i < 2 && av_read_frame(context, packet) >= 0; ++i)
            av_packet_unref(packet);
        av_packet_free(&packet);
        avformat_close_input(&context);
    }
    return 0;
}
