#include "cvideocapturedecoder.h"

#include "ccapturedevicelist.h"
#include "engine/core/cenginelog.h"
#include "cmediasample.h"
#include "cqueue.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

namespace {
std::mutex videoCaptureStandInLock;
bool videoCaptureStandIn = false;
std::string videoCaptureStandInFormat;
} // namespace

void CVideoCaptureDecoder::setStandInFormat(const char *format)
{
    std::lock_guard<std::mutex> guard(videoCaptureStandInLock);
    videoCaptureStandIn = format != nullptr;
    videoCaptureStandInFormat = format ? format : "";
}

CVideoCaptureDecoder::CVideoCaptureDecoder() : m_queue(new CQueue)
{
    Init();
}

CVideoCaptureDecoder::~CVideoCaptureDecoder()
{
    Close();
    delete m_queue;
}

bool CVideoCaptureDecoder::Init()
{
    resetState();
    m_deviceIndex = -1;
    m_width = 0;
    m_height = 0;
    m_codec = nullptr;
    m_input = nullptr;
    m_abort = false;
    m_videoStream = -1;
    return true;
}

int CVideoCaptureDecoder::captureInterrupt(void *opaque)
{
    return static_cast<CVideoCaptureDecoder *>(opaque)->m_abort ? 1 : 0;
}

bool CVideoCaptureDecoder::Open(int deviceIndex, const char *)
{
    const std::vector<CCaptureDeviceList::Device> devices = CCaptureDeviceList::enumVideoCaptureDevices();
    if (devices.empty() || deviceIndex < 0 || deviceIndex >= static_cast<int>(devices.size())) {
        CEngineLog::logToHost("CVideoCaptureDecoder::Open no capture device %d", deviceIndex);
        return false;
    }
    m_deviceIndex = deviceIndex;
    m_deviceName = devices[deviceIndex].displayName;
    m_state = 1;

    bool standIn;
    std::string standInFormat;
    {
        std::lock_guard<std::mutex> guard(videoCaptureStandInLock);
        standIn = videoCaptureStandIn;
        standInFormat = videoCaptureStandInFormat;
    }
    const AVInputFormat *format = nullptr;
    avdevice_register_all();
    if (!standIn) {
        format = av_find_input_format("video4linux2");
    } else if (!standInFormat.empty()) {
        format = av_find_input_format(standInFormat.c_str());
    }
    if (!standIn && !format) {
        CEngineLog::logToHost("CVideoCaptureDecoder::Open no V4L2 input");
        return false;
    }
    AVDictionary *options = nullptr;
    av_dict_set(&options, "rw_timeout", "3000", 0);
    m_input = avformat_alloc_context();
    if (!m_input) {
        av_dict_free(&options);
        return false;
    }
    m_input->interrupt_callback.callback = &CVideoCaptureDecoder::captureInterrupt;
    m_input->interrupt_callback.opaque = this;
    int result = avformat_open_input(&m_input, m_deviceName.c_str(), format, &options);
    av_dict_free(&options);
    if (result < 0) {
        m_input = nullptr;
        CEngineLog::logAvError(result);
        return false;
    }
    if (avformat_find_stream_info(m_input, nullptr) < 0) {
        closeInput();
        return false;
    }
    for (unsigned i = 0; i < m_input->nb_streams; ++i)
        if (m_input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            m_videoStream = static_cast<int>(i);
            break;
        }
    if (m_videoStream < 0) {
        closeInput();
        return false;
    }
    m_codec = avcodec_alloc_context3(nullptr);
    const AVCodec *codec = nullptr;
    if (m_codec && avcodec_parameters_to_context(m_codec, m_input->streams[m_videoStream]->codecpar) >= 0)
        codec = avcodec_find_decoder(m_codec->codec_id);
    if (!codec || avcodec_open2(m_codec, codec, nullptr) < 0) {
        closeInput();
        return false;
    }
    m_width = m_codec->width;
    m_height = m_codec->height;
    m_queue->open("VideoCaptureDecoder", 3);
    m_queue->start();
    m_opened = true;
    m_state = 2;
    return true;
}

void CVideoCaptureDecoder::closeInput()
{
    avcodec_free_context(&m_codec);
    if (m_input)
        avformat_close_input(&m_input);
    m_videoStream = -1;
}

CBaseInputSource *CVideoCaptureDecoder::Clone()
{
    auto *copy = new CVideoCaptureDecoder;
    return finishClone(copy, copy->Open(m_deviceIndex));
}

void CVideoCaptureDecoder::Close()
{
    m_abort = true;
    m_opened = false;
    m_running = false;
    m_state = 14;
    m_queue->abort();
    wait();
    m_queue->stop();
    closeInput();
    Init();
    m_state = 15;
}

void CVideoCaptureDecoder::Play()
{
    if (!m_opened)
        return;
    m_state = 9;
    m_running = true;
    start("VideoCaptureDecoder");
}

void CVideoCaptureDecoder::Pause()
{
    if (!m_opened)
        return;
    m_state = 8;
    m_running = true;
    start("VideoCaptureDecoder");
}

bool CVideoCaptureDecoder::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (pixelFormat)
        *pixelFormat = -1;
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (aspect)
        *aspect = 1.0f;
    return true;
}

int CVideoCaptureDecoder::ThreadProc()
{
    if (!m_input || !m_codec || m_videoStream < 0)
        return -1;
    AVStream *stream = m_input->streams[m_videoStream];
    const AVRational timeBase = stream->time_base;
    const int64_t startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    bool ended = false;
    while (m_running && frame && packet) {
        if (m_state != 9) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (m_seekPending) {
            // Live devices do not seek: what waits is dropped and the renderer starts over
            m_queue->clear();
            auto *marker = new CMediaSample;
            marker->setFlush(true, true, 0);
            m_queue->push(marker);
            m_seekPending = false;
        }
        if (av_read_frame(m_input, packet) >= 0) {
            if (packet->stream_index == m_videoStream) {
                const int received = avcodec_receive_frame(m_codec, frame);
                if (received >= 0) {
                    frame->pts = frame->best_effort_timestamp;
                    int64_t position = 0;
                    if (frame->pts != AV_NOPTS_VALUE)
                        position = static_cast<int64_t>(static_cast<double>(frame->pts - startTime) *
                                                        av_q2d(timeBase) * 1000.0);
                    auto *sample = new CMediaSample(frame, CMediaSample::KindVideo);
                    sample->setPts(0);
                    sample->setDuration(0);
                    m_queue->push(sample);
                    m_position = position;
                    av_frame_unref(frame);
                } else if (received == AVERROR_EOF) {
                    ended = true;
                    av_packet_unref(packet);
                    break;
                }
                avcodec_send_packet(m_codec, packet);
            }
            av_packet_unref(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended) {
        avcodec_flush_buffers(m_codec);
        auto *end = new CMediaSample;
        end->setEndOfStream(true);
        m_queue->push(end);
        m_endOfStream = true;
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    return 0;
}
