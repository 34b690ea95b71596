#include "ffoutputtcpstream.h"

#include "engine/core/cenginelog.h"
#include "mediavideoencoder.h"
#include "threadbase.h"

#include <chrono>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

FFOutputTcpStream::FFOutputTcpStream(const std::string &endpoint, MediaVideoEncoder *source)
    : m_endpoint(endpoint.substr(0, 4095)), m_source(source)
{
}

FFOutputTcpStream::~FFOutputTcpStream()
{
    stop();
}

int FFOutputTcpStream::interruptCallback(void *opaque)
{
    return static_cast<FFOutputTcpStream *>(opaque)->m_stop.load() ? 1 : 0;
}

void FFOutputTcpStream::onNotify(IObservable *, AVPacket *packet)
{
    writePacket(packet);
}

bool FFOutputTcpStream::start()
{
    m_stop = false;
    m_headerWritten = false;
    m_opening = true;
    m_thread.reset(new ThreadBase(this));
    if (!m_thread->start()) {
        m_opening = false;
        return false;
    }
    return true;
}

void FFOutputTcpStream::closeOutput()
{
    if (!m_output)
        return;
    if (m_headerWritten)
        av_write_trailer(m_output);
    avio_closep(&m_output->pb);
    avformat_free_context(m_output);
    m_output = nullptr;
    m_stream = nullptr;
    m_headerWritten = false;
}

void FFOutputTcpStream::stop()
{
    m_stop = true;
    if (m_thread) {
        m_thread->join();
        m_thread.reset();
    }
    std::lock_guard<std::mutex> guard(m_streamLock);
    closeOutput();
}

bool FFOutputTcpStream::isConnected()
{
    std::lock_guard<std::mutex> guard(m_streamLock);
    return m_output != nullptr && !m_opening.load();
}

int FFOutputTcpStream::retryDelayMs(int failures)
{
    int delay = kFirstRetryMs;
    for (int i = 1; i < failures && delay < kMaxRetryMs; ++i)
        delay *= 2;
    return delay < kMaxRetryMs ? delay : kMaxRetryMs;
}

void FFOutputTcpStream::run()
{
    {
        std::lock_guard<std::mutex> guard(m_streamLock);
        int failures = 0;
        while (!m_stop.load() && !m_output) {
            AVCodecContext *codec = m_source ? m_source->codecContext() : nullptr;
            int ret = -1;
            AVFormatContext *output = nullptr;
            if (codec) {
                ret = avformat_alloc_output_context2(&output, nullptr, "mpegts", m_endpoint.c_str());
                if (ret >= 0) {
                    AVDictionary *options = nullptr;
                    av_dict_set_int(&options, "timeout", 3000000, 0);
                    av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(kReadWriteTimeoutMs) * 1000, 0);
                    const AVIOInterruptCB callback{&FFOutputTcpStream::interruptCallback, this};
                    output->interrupt_callback = callback;
                    // For a listening endpoint this waits for the client
                    ret = avio_open2(&output->pb, m_endpoint.c_str(), AVIO_FLAG_WRITE, &callback, &options);
                    av_dict_free(&options);
                }
                if (ret >= 0) {
                    AVStream *stream = avformat_new_stream(output, nullptr);
                    if (stream && avcodec_parameters_from_context(stream->codecpar, codec) >= 0) {
                        stream->time_base = AVRational{1, 90000};
                        m_output = output;
                        m_stream = stream;
                        break;
                    }
                    ret = -1;
                }
            }
            if (output) {
                if (output->pb)
                    avio_closep(&output->pb);
                avformat_free_context(output);
            }
            if (ret == AVERROR_EXIT || m_stop.load())
                break;
            ++m_openFailures;
            // Said once per opening; the retries wait longer each time, up to kMaxRetryMs
            if (++failures == 1) {
                char reason[AV_ERROR_MAX_STRING_SIZE] = {0};
                av_strerror(ret, reason, sizeof(reason));
                CEngineLog::logToHost("FFOutputTcpStream: cannot open %s: %s; trying again, less often", m_endpoint.c_str(),
                                      codec ? reason : "no encoder");
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(retryDelayMs(failures));
            while (!m_stop.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    m_opening = false;
}

int FFOutputTcpStream::writePacket(AVPacket *packet)
{
    if (!packet || m_opening.load())
        return 0;
    std::unique_lock<std::mutex> lock(m_streamLock, std::try_to_lock);
    if (!lock.owns_lock() || !m_output || !m_source || !m_source->codecContext())
        return 0;
    if (!m_headerWritten) {
        // A client's stream starts on a key frame so it shows a picture at once
        if (!(packet->flags & AV_PKT_FLAG_KEY))
            return 0;
        if (avformat_write_header(m_output, nullptr) < 0) {
            lock.unlock();
            stop();
            start();
            return -1;
        }
        m_headerWritten = true;
    }
    AVPacket *copy = av_packet_clone(packet);
    if (!copy)
        return 0;
    av_packet_rescale_ts(copy, m_source->codecContext()->time_base, m_stream->time_base);
    copy->stream_index = m_stream->index;
    const int ret = av_interleaved_write_frame(m_output, copy);
    av_packet_free(&copy);
    if (ret >= 0) {
        avio_flush(m_output->pb);
        if (m_output->pb->error >= 0) {
            ++m_written;
            return 0;
        }
    }
    // The client went away: listen again for the next one
    lock.unlock();
    stop();
    start();
    return ret;
}
