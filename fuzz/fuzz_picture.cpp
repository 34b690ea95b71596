// Picture files through the project's own decoders, in the order a picture sequence calls them
// (Open, GetSize, Buffer, Decode, Close), and through the still-picture reader. Built once per
// format: PNG (libpng and the general decoder), JPEG (TurboJPEG, the general and the surface
// decoder), TIFF (the general and the surface decoder).
#include "engine/render/cpicturefile.h"
#include "engine/render/iimagedecoder.h"
#include "engine/render/imagedecoderfactory.h"
#include "zvfuzzsupport.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <cstdlib>
#include <memory>

namespace {
#if defined(ZV_FUZZ_PICTURE_PNG)
const int pictureKinds[] = {2, 0};
#elif defined(ZV_FUZZ_PICTURE_JPEG)
const int pictureKinds[] = {3, 0, 1};
#else
const int pictureKinds[] = {0, 1};
#endif

// Pictures the decoders hand out stay within the largest picture they accept.
void pictureCheckFrame(const AVFrame *frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0 || frame->width > 16384 || frame->height > 16384 ||
        !frame->data[0])
        abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = ZvFuzz::memoryFile(data, size);
    for (int kind : pictureKinds) {
        std::shared_ptr<IImageDecoder> decoder = createDecoder(kind);
        if (!decoder)
            abort();
        int32_t width = 0;
        int32_t height = 0;
        if (decoder->Open(path.c_str()) && decoder->GetSize(&width, &height) && decoder->Buffer()) {
            AVFrame *frame = nullptr;
            if (decoder->Decode(&frame))
                pictureCheckFrame(frame);
            av_frame_free(&frame);
        }
        decoder->Close();
    }
    CPictureFile::Picture picture;
    if (CPictureFile::decodeMemory(data, size, &picture)) {
        if (picture.bgra.size() != static_cast<size_t>(picture.width) * picture.height * 4)
            abort();
        CPictureFile::keyOpaqueBlack(&picture);
    }
    return 0;
}
