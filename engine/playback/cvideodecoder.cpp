#include "cvideodecoder.h"

#include "framegeometry.h"

#include "engine/core/cenginelog.h"
#include "chaptexture.h"
#include "cmediasample.h"
#include "cqueue.h"

#include <SDL2/SDL_mutex.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
}

CVideoDecoder::CVideoDecoder()
    : CStreamDecoder("CVideoDecoder")
{
    reset();
}

CVideoDecoder::~CVideoDecoder()
{
    Close();
}

void CVideoDecoder::reset()
{
    resetStream();
    m_running = true;
    m_hardwareInUse = false;
    m_deviceLost = false;
    m_packetsSent = 0;
    m_framesReceived = 0;
    m_textureFormat = 0;
}

bool CVideoDecoder::hardwareCodec(int codecId)
{
    switch (codecId) {
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_VC1:
    case AV_CODEC_ID_WMV3:
    case AV_CODEC_ID_VP9:
    case AV_CODEC_ID_HEVC:
        return true;
    default:
        return false;
    }
}

void CVideoDecoder::SetOutputQueue(CQueue *queue)
{
    addTaggedLine("CVideoDecoder::SetOutputQueue", "%p", static_cast<void *>(queue));
    m_outputQueue = queue;
}

AVPixelFormat CVideoDecoder::vaapiGetFormat(AVCodecContext *context, const AVPixelFormat *formats)
{
    for (const AVPixelFormat *p = formats; *p != AV_PIX_FMT_NONE; ++p) {
        const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(*p);
        if (!desc || !(desc->flags & AV_PIX_FMT_FLAG_HWACCEL))
            return *p;
        // Without a device the next software format is taken
        if (*p != AV_PIX_FMT_VAAPI || !context->hw_device_ctx)
            continue;
        AVBufferRef *frames = av_hwframe_ctx_alloc(context->hw_device_ctx);
        if (!frames)
            return AV_PIX_FMT_VAAPI;
        auto *fc = reinterpret_cast<AVHWFramesContext *>(frames->data);
        int alignment = 16;
        int surfaces = 12;
        switch (context->codec_id) {
        case AV_CODEC_ID_MPEG2VIDEO:
            alignment = 32;
            break;
        case AV_CODEC_ID_H264:
            surfaces = 26;
            break;
        case AV_CODEC_ID_HEVC:
            alignment = 128;
            surfaces = 26;
            break;
        case AV_CODEC_ID_VP9:
            surfaces = 18;
            break;
        default:
            break;
        }
        fc->format = AV_PIX_FMT_VAAPI;
        fc->sw_format = context->sw_pix_fmt == AV_PIX_FMT_YUV420P10 ? AV_PIX_FMT_P010 : AV_PIX_FMT_NV12;
        fc->width = FFALIGN(context->coded_width, alignment);
        fc->height = FFALIGN(context->coded_height, alignment);
        fc->initial_pool_size = surfaces;
        if (context->active_thread_type & FF_THREAD_FRAME)
            fc->initial_pool_size += context->thread_count;
        if (av_hwframe_ctx_init(frames) < 0) {
            av_buffer_unref(&frames);
            return AV_PIX_FMT_VAAPI;
        }
        av_buffer_unref(&context->hw_frames_ctx);
        context->hw_frames_ctx = frames;
        return AV_PIX_FMT_VAAPI;
    }
    return AV_PIX_FMT_NONE;
}

void CVideoDecoder::setupVaapi(AVCodecContext *context)
{
    context->get_format = &CVideoDecoder::vaapiGetFormat;
    AVBufferRef *device = nullptr;
    // No device: the codec decodes in software through the format callback
    if (av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) < 0)
        return;
    context->hw_device_ctx = device;
}

bool CVideoDecoder::Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition)
{
    addTaggedLine("CVideoDecoder::Open", "%d", streamIndex);
    if (!input || streamIndex < 0 || streamIndex >= static_cast<int>(input->nb_streams))
        return false;
    m_input = input;
    m_streamIndex = streamIndex;
    m_continue = continueCondition;
    m_startPts = AV_NOPTS_VALUE;
    AVStream *stream = input->streams[streamIndex];
    m_orientation = streamOrientation(stream);

    const AVCodec *codec = nullptr;
    AVDictionary *options = nullptr;
    bool ok = false;
    for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
        av_dict_free(&options);
        avcodec_free_context(&m_codec);
        m_codec = avcodec_alloc_context3(nullptr);
        if (!m_codec || avcodec_parameters_to_context(m_codec, stream->codecpar) < 0)
            break;
        m_codec->pkt_timebase = stream->time_base;
        codec = videoDecoderFor(stream);
        if (!codec) {
            CEngineLog::logToHost("VideoDecoder[%p] No codec could be found with id %d", static_cast<void *>(this),
                                  static_cast<int>(m_codec->codec_id));
            break;
        }
        if (!m_sharesDecode) {
            m_decodeThreads = joinDecodeShare();
            m_sharesDecode = true;
        }
        av_dict_set(&options, "threads", std::to_string(m_decodeThreads).c_str(), 0);
        m_hardwareInUse = false;
        m_textureFormat = 0;
        // Turned pictures and alpha planes are kept by software decoding
        const bool softwareOnly = m_orientation != ORIENT_NONE || std::strncmp(codec->name, "libvpx", 6) == 0;
        if (attempt == 0 && m_hardwareAllowed && !softwareOnly && hardwareCodec(m_codec->codec_id)) {
            av_dict_set(&options, "threads", "1", 0);
            setupVaapi(m_codec);
            m_hardwareInUse = true;
        } else if (attempt == 0 && m_hardwareAllowed && m_codec->codec_id == AV_CODEC_ID_HAP &&
                   CHapTexture::textureFormatForTag(stream->codecpar->codec_tag) != 0) {
            // The renderer takes the DXT texture itself
            m_textureFormat = CHapTexture::textureFormatForTag(stream->codecpar->codec_tag);
            m_hardwareInUse = true;
        }
        ok = openWithOptions(m_codec, codec, &options);
        // A codec that cannot open with the hardware settings gets one more try in software
        if (!ok && !m_hardwareInUse)
            break;
    }
    av_dict_free(&options);
    // A hardware decoder leaves the cores to the others
    if (m_sharesDecode && (!ok || m_hardwareInUse)) {
        leaveDecodeShare();
        m_sharesDecode = false;
    }
    if (ok && m_outputQueue)
        m_outputQueue->setCapacity(m_hardwareInUse ? 5 : 3);
    if (!ok) {
        CEngineLog::logToHost("VideoDecoder[%p] open failed!!!", static_cast<void *>(this));
        avcodec_free_context(&m_codec);
        m_hardwareInUse = false;
        return false;
    }
    stream->discard = AVDISCARD_DEFAULT;
    m_stream = stream;
    const char *formatName = av_get_pix_fmt_name(m_codec->pix_fmt);
    CEngineLog::logToHost("VideoDecoder[%p] Video format : Format = %s, Width = %d, Height = %d",
                          static_cast<void *>(this), formatName ? formatName : "none", m_codec->width,
                          m_codec->height);
    startQueues("VideoDecoderInput");
    m_packetsSent = 0;
    m_framesReceived = 0;
    m_opened = true;
    return true;
}

void CVideoDecoder::Play()
{
    addTaggedLine("CVideoDecoder::Play", " ");
    startDecoding();
}

void CVideoDecoder::freeCodec()
{
    avcodec_free_context(&m_codec);
    if (m_sharesDecode) {
        leaveDecodeShare();
        m_sharesDecode = false;
    }
    delete m_wrapMarker;
    m_wrapMarker = nullptr;
}

void CVideoDecoder::Close()
{
    addTaggedLine("CVideoDecoder::Close", " ");
    stopDecoding();
    freeCodec();
    if (m_stream)
        m_stream->discard = AVDISCARD_ALL;
    reset();
}

void CVideoDecoder::OnDeviceLost()
{
    addTaggedLine("CVideoDecoder::OnDeviceLost", " ");
    if (m_deviceLost)
        return;
    m_deviceLost = true;
    if (!m_hardwareInUse)
        return;
    m_opened = false;
    m_running = false;
    // Queued frames hold surfaces of the lost device
    if (m_outputQueue)
        m_outputQueue->clear();
    m_packetQueue->abort();
    if (m_outputQueue)
        m_outputQueue->abort();
    wait();
    if (m_outputQueue)
        m_outputQueue->clear();
    dropHeldPacket();
    freeCodec();
}

void CVideoDecoder::OnDeviceReset()
{
    addTaggedLine("CVideoDecoder::OnDeviceReset", " ");
    if (!m_deviceLost)
        return;
    m_deviceLost = false;
    if (m_codec)
        return;
    if (!Open(m_input, m_streamIndex, m_continue))
        return;
    Play();
}

void CVideoDecoder::pushFlushMarker(CMediaSample *sample)
{
    restartTiming();
    m_discarding = false;
    m_outputQueue->push(sample);
    m_packetsSent = 0;
    m_framesReceived = 0;
}

int CVideoDecoder::decodeVideoFrame(AVFrame *frame)
{
    for (;;) {
        while (m_running) {
            const int received = avcodec_receive_frame(m_codec, frame);
            if (received >= 0) {
                frame->pts = frame->best_effort_timestamp;
                ++m_framesReceived;
                // Pictures are shown the way the display matrix turns them
                if (m_orientation != ORIENT_NONE) {
                    if (AVFrame *turned = orientedFrame(frame, static_cast<FrameOrientation>(m_orientation))) {
                        av_frame_unref(frame);
                        av_frame_move_ref(frame, turned);
                        av_frame_free(&turned);
                    }
                }
                return 1;
            }
            if (received == AVERROR_EOF || (m_wrapMarker && received != AVERROR(EAGAIN))) {
                avcodec_flush_buffers(m_codec);
                if (m_wrapMarker) {
                    // The pass is drained: the next one follows its restart marker (a seek
                    // requested meanwhile keeps discarding until its own flush)
                    CMediaSample *marker = m_wrapMarker;
                    m_wrapMarker = nullptr;
                    if (m_discarding) {
                        m_outputQueue->push(marker);
                    } else {
                        m_seekTarget = passStartTarget();
                        pushFlushMarker(marker);
                    }
                    return 0;
                }
                pushEndOfStream();
                return 0;
            }
            // EAGAIN wants a packet; any other error moves on to the next packet as well
            break;
        }
        if (!m_running)
            return -1;

        CMediaSample *sample = nullptr;
        AVPacket *packet = nullptr;
        if (!takeInput(&sample, &packet))
            return -1;
        if (sample) {
            if (sample->isEndOfStream() && sample->userValue() != 0) {
                avcodec_flush_buffers(m_codec);
                m_outputQueue->push(sample);
                return 0;
            }
            if (sample->isFlush()) {
                if (sample->flushClears()) {
                    avcodec_flush_buffers(m_codec);
                    m_outputQueue->clear();
                } else if (m_discarding) {
                    // A loop restart queued before a pending seek: the seek's own flush follows
                    // and keeps its target; frames stay discarded until then
                    m_outputQueue->push(sample);
                    continue;
                } else {
                    if (!m_textureFormat && avcodec_send_packet(m_codec, nullptr) >= 0) {
                        // A loop restart: the frames the codec still holds come out first
                        m_wrapMarker = sample;
                        continue;
                    }
                    m_seekTarget = passStartTarget();
                }
                pushFlushMarker(sample);
                continue;
            }
            packet = sample->packet();
        }

        // A hardware decoder gets a moment for its first surfaces
        if (m_hardwareInUse && m_framesReceived < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        if (m_textureFormat) {
            ++m_packetsSent;
            if (packet && packet->data) {
                const bool made = textureFrame(packet, frame);
                delete sample;
                if (made) {
                    ++m_framesReceived;
                    return 1;
                }
                // A malformed frame is left out
                continue;
            }
            // The end: nothing is held back
            delete sample;
            pushEndOfStream();
            return 0;
        }

        sendPacket(packet);
        ++m_packetsSent;
        delete sample;
    }
}

bool CVideoDecoder::textureFrame(const AVPacket *packet, AVFrame *frame)
{
    const int width = m_codec->width;
    const int height = m_codec->height;
    if (!CHapTexture::extract(packet->data, packet->size, m_textureFormat, width, height, &m_texture))
        return false;
    av_frame_unref(frame);
    frame->buf[0] = av_buffer_alloc(m_texture.size());
    if (!frame->buf[0])
        return false;
    std::memcpy(frame->buf[0]->data, m_texture.data(), m_texture.size());
    frame->data[0] = frame->buf[0]->data;
    frame->linesize[0] = ((width + 3) / 4) * (m_textureFormat == kTextureDxt1 ? 8 : 16);
    frame->width = width;
    frame->height = height;
    frame->format = m_textureFormat;
    frame->key_frame = 1;
    frame->pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    frame->best_effort_timestamp = frame->pts;
    return true;
}

int CVideoDecoder::ThreadProc()
{
    addTaggedLine("CVideoDecoder::ThreadProc", " ");
    useDecodePriority();
    if (!m_input || !m_stream || !m_packetQueue || !m_outputQueue || !m_codec)
        return -1;
    const AVRational timeBase = m_stream->time_base;
    const AVRational frameRate = av_guess_frame_rate(m_input, m_stream, nullptr);
    const double frameMs = frameRate.num && frameRate.den ? frameRate.den * 1000.0 / frameRate.num : 0.0;
    const int64_t startTime = m_stream->start_time != AV_NOPTS_VALUE ? m_stream->start_time : 0;
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return -1;
    while (m_running) {
        if (m_paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int got = decodeVideoFrame(frame);
        if (got < 0)
            break;
        if (got == 0)
            continue;
        frame->sample_aspect_ratio = av_guess_sample_aspect_ratio(m_input, m_stream, frame);
        const bool hasPts = frame->pts != AV_NOPTS_VALUE;
        int64_t position = m_position;
        double ptsMs = static_cast<double>(position);
        if (hasPts) {
            ptsMs = static_cast<double>(frame->pts - startTime) * av_q2d(timeBase) * 1000.0 + 0.5;
            position = static_cast<int64_t>(ptsMs);
            m_position = position;
        }
        const int64_t target = m_seekTarget;
        // A frame that ends where the target begins does not cover it
        const bool early = hasPts && target != kNoTarget &&
                           (frameMs > 0.0 ? static_cast<double>(target) >= static_cast<double>(position) + frameMs
                                          : target > position);
        // Pictures from the out point on belong to no pass
        const bool late = hasPts && position >= passEndMs();
        if (!m_discarding && !early && !late) {
            auto *sample = new CMediaSample(frame, CMediaSample::KindVideo);
            sample->setDuration(static_cast<int64_t>(frameMs + (ptsMs - static_cast<double>(position))));
            sample->setPts(position);
            m_outputQueue->push(sample);
        }
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    return 0;
}
