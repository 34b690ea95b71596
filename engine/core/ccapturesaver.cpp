#include "ccapturesaver.h"
#include "cthreadsignalstack.h"

#include "ccaptureevent.h"
#include "cenginelog.h"
#include "ctextconv.h"

#include <stb_image_write.h>

#include <cstdio>
#include <thread>

namespace {
struct CaptureSaverSink
{
    FILE *file;
    bool failed;
};

void captureSaverWrite(void *context, void *data, int size)
{
    auto *sink = static_cast<CaptureSaverSink *>(context);
    if (size > 0 && std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
        sink->failed = true;
}
} // namespace

bool CCaptureSaver::save(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t colorType,
                         const std::u16string &path, const std::shared_ptr<CCaptureEvent> &doneEvent)
{
    if (pixels.empty() || path.empty() || width <= 0 || height <= 0)
        return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels.size() < bytes)
        return false;
    if (colorType == CDT_BGR0) {
        for (size_t i = 0; i < bytes; i += 4)
            std::swap(pixels[i], pixels[i + 2]);
    }
    // Written beside the file and renamed over it: a reader never sees half a picture
    const std::string narrow = CTextConv::toUtf8(path);
    const std::string partial = narrow + ".part";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        CEngineLog::logToHost("CCaptureSaver: %s cannot be opened for writing", narrow.c_str());
        return false;
    }
    CaptureSaverSink sink{file, false};
    const int encoded = stbi_write_jpg_to_func(captureSaverWrite, &sink, width, height, 4, pixels.data(), 100);
    const bool closed = std::fclose(file) == 0;
    if (!encoded || sink.failed || !closed || std::rename(partial.c_str(), narrow.c_str()) != 0) {
        CEngineLog::logToHost("CCaptureSaver: writing %s failed", narrow.c_str());
        std::remove(partial.c_str());
        return false;
    }
    if (doneEvent)
        doneEvent->signal();
    return true;
}

void CCaptureSaver::saveDetached(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t colorType,
                                 std::u16string path, std::shared_ptr<CCaptureEvent> doneEvent)
{
    std::thread([pixels = std::move(pixels), width, height, colorType, path = std::move(path),
                 doneEvent = std::move(doneEvent)]() mutable {
        CThreadSignalStack::prepare();
        save(std::move(pixels), width, height, colorType, path, doneEvent);
    }).detach();
}
