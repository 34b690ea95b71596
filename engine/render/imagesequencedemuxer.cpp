#include "imagesequencedemuxer.h"

#include "engine/core/cenginelog.h"
#include "engine/playback/cinputformatregistry.h"
#include "picturefolder.h"
#include "picturelimits.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {
struct ImageSeqDemuxState
{
    std::string folder;
    std::vector<std::string> paths;
    int type = -1;
    int nextIndex = 0;
};

struct ImageSeqDemuxData
{
    const AVClass *avClass;
    AVRational framerate;
    ImageSeqDemuxState *state;
};

constexpr const char *imageSeqPrefix = "IMG_SEQ:";
constexpr size_t imageSeqPrefixLength = 8;

int imageSeqProbe(const AVProbeData *probe)
{
    return probe && probe->filename && std::strncmp(probe->filename, imageSeqPrefix, imageSeqPrefixLength) == 0 ? 101
                                                                                                                : 0;
}

bool imageSeqEndsWith(const std::string &path, const char *text)
{
    const size_t length = std::strlen(text);
    return path.size() >= length && path.compare(path.size() - length, length, text) == 0;
}

int imageSeqReadHeader(AVFormatContext *context)
{
    auto *data = static_cast<ImageSeqDemuxData *>(context->priv_data);
    auto *state = new (std::nothrow) ImageSeqDemuxState;
    if (!state)
        return AVERROR(ENOMEM);
    data->state = state;
    const char *url = context->url ? context->url : "";
    if (std::strlen(url) < imageSeqPrefixLength)
        return AVERROR_INVALIDDATA;
    state->folder = url + imageSeqPrefixLength;
    if (state->folder.size() > 4096)
        state->folder.resize(4096);

    bool severalTypes = false;
    PictureFolder::scanFolder(state->folder, [state, &severalTypes](const std::string &path) {
        static const char *const types[2] = {"png", "jpg"};
        for (int type = 0; type < 2; ++type) {
            if (!imageSeqEndsWith(path, types[type]))
                continue;
            state->paths.push_back(path);
            if (state->type < 0)
                state->type = type;
            else if (state->type != type)
                severalTypes = true;
            break;
        }
        return !severalTypes;
    });
    if (severalTypes) {
        CEngineLog::logToHost("image sequeue has multi media type");
        return AVERROR_INVALIDDATA;
    }
    if (state->paths.empty()) {
        CEngineLog::logToHost("image sequeue has no image");
        return AVERROR_INVALIDDATA;
    }
    std::sort(state->paths.begin(), state->paths.end(), PictureFolder::naturalLess);

    context->ctx_flags |= AVFMTCTX_NOHEADER;
    AVStream *stream = avformat_new_stream(context, nullptr);
    if (!stream)
        return AVERROR(ENOMEM);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = state->type == 0 ? AV_CODEC_ID_PNG : AV_CODEC_ID_MJPEG;
    stream->time_base = AVRational{1, 60};
    state->nextIndex = 0;
    return 0;
}

int imageSeqReadPacket(AVFormatContext *context, AVPacket *packet)
{
    auto *data = static_cast<ImageSeqDemuxData *>(context->priv_data);
    ImageSeqDemuxState *state = data->state;
    if (!state || state->paths.empty())
        return AVERROR_EOF;
    const int index = state->nextIndex;
    // "file:" keeps a path with a colon from naming another protocol
    const std::string url = "file:" + state->paths[static_cast<size_t>(index)];
    AVIOContext *io = nullptr;
    // Opened directly rather than through io_open, which logs every file at the info level
    if (avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &context->interrupt_callback, nullptr) < 0 || !io)
        return AVERROR(EIO);
    const int64_t size = avio_size(io);
    int result = 0;
    if (size <= 0 || size > PictureLimits::kMaxFileBytes) {
        result = AVERROR(EIO);
    } else {
        result = av_new_packet(packet, static_cast<int>(size));
        if (result >= 0) {
            packet->stream_index = 0;
            packet->flags |= AV_PKT_FLAG_KEY;
            packet->pts = index;
            packet->dts = index;
            packet->duration = 1;
            state->nextIndex = index + 1 >= static_cast<int>(state->paths.size()) ? 0 : index + 1;
            result = avio_read(io, packet->data, static_cast<int>(size));
            if (result < static_cast<int>(size)) {
                av_packet_unref(packet);
                if (result >= 0)
                    result = AVERROR(EIO);
            } else if (PictureLimits::headerTooLarge(packet->data, static_cast<size_t>(size))) {
                // The decoder would allocate the declared picture before reading it
                CEngineLog::logToHost("image sequence: %s is larger than a picture may be",
                                      state->paths[static_cast<size_t>(index)].c_str());
                av_packet_unref(packet);
                result = AVERROR_INVALIDDATA;
            }
        }
    }
    avio_closep(&io);
    return result;
}

int imageSeqReadSeek(AVFormatContext *context, int streamIndex, int64_t timestamp, int flags)
{
    (void)streamIndex;
    (void)flags;
    auto *data = static_cast<ImageSeqDemuxData *>(context->priv_data);
    ImageSeqDemuxState *state = data->state;
    if (state && !state->paths.empty()) {
        const int64_t count = static_cast<int64_t>(state->paths.size());
        int64_t index = timestamp % count;
        if (index < 0)
            index += count;
        state->nextIndex = static_cast<int>(index);
    }
    return 0;
}

int imageSeqReadClose(AVFormatContext *context)
{
    auto *data = static_cast<ImageSeqDemuxData *>(context->priv_data);
    delete data->state;
    data->state = nullptr;
    return 0;
}

AVOption imageSeqOptions[2];

AVClass imageSeqClass;
AVInputFormat imageSeqFormat;
std::once_flag imageSeqFormatOnce;

const bool imageSeqRegistered = [] {
    ImageSequenceDemuxer::registerFormat();
    return true;
}();
} // namespace

const AVInputFormat *ImageSequenceDemuxer::inputFormat()
{
    (void)imageSeqRegistered;
    std::call_once(imageSeqFormatOnce, [] {
        // Stored, not read: the pictures are stamped by their index
        imageSeqOptions[0].name = "framerate";
        imageSeqOptions[0].help = "";
        imageSeqOptions[0].offset = offsetof(ImageSeqDemuxData, framerate);
        imageSeqOptions[0].type = AV_OPT_TYPE_VIDEO_RATE;
        imageSeqOptions[0].default_val.str = "30";
        imageSeqOptions[0].min = 0;
        imageSeqOptions[0].max = INT_MAX;
        imageSeqOptions[0].flags = AV_OPT_FLAG_DECODING_PARAM;
        imageSeqClass.class_name = "ImageSeqDemuxData";
        imageSeqClass.item_name = av_default_item_name;
        imageSeqClass.option = imageSeqOptions;
        imageSeqClass.version = LIBAVUTIL_VERSION_INT;
        imageSeqFormat.name = "image sequence";
        imageSeqFormat.long_name = nullptr;
        imageSeqFormat.flags = AVFMT_NOFILE;
        // read_close also runs after a failed read_header (FF_FMT_INIT_CLEANUP)
        imageSeqFormat.flags_internal = 1;
        imageSeqFormat.priv_class = &imageSeqClass;
        imageSeqFormat.priv_data_size = sizeof(ImageSeqDemuxData);
        imageSeqFormat.read_probe = imageSeqProbe;
        imageSeqFormat.read_header = imageSeqReadHeader;
        imageSeqFormat.read_packet = imageSeqReadPacket;
        imageSeqFormat.read_seek = imageSeqReadSeek;
        imageSeqFormat.read_close = imageSeqReadClose;
    });
    return &imageSeqFormat;
}

void ImageSequenceDemuxer::registerFormat()
{
    CInputFormatRegistry::add("IMG_SEQ", inputFormat());
}
