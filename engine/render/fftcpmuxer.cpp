#include "fftcpmuxer.h"

#include "engine/core/cenginelog.h"

extern "C" {
#include <libavutil/error.h>
}

FFTcpMuxer::FFTcpMuxer(const std::string &listenUrl) : FFMuxer(listenUrl, "mpegts")
{
    m_threaded = true;
}

FFTcpMuxer::~FFTcpMuxer()
{
    close();
}

int FFTcpMuxer::open()
{
    if (!m_context)
        return m_contextResult < 0 ? m_contextResult : -1;
    m_abort = 0;
    m_writingEnded = false;
    if (!start("TcpMuxer"))
        return -1;
    m_opened = true;
    return 0;
}

void FFTcpMuxer::close()
{
    requestAbort();
    FFMuxer::close();
}

int FFTcpMuxer::ThreadProc()
{
    int ret = 0;
    if (pauseUnlessAborted(m_startDelayMs)) {
        for (;;) {
            if (abortRequested()) {
                ret = 0;
                break;
            }
            if (destinationOpen()) {
                ret = writeLoop();
            } else {
                // Waits for a client; the abort flag ends the wait
                ret = openDestination();
                if (ret >= 0) {
                    ++m_clients;
                    CEngineLog::logDebug("start push tcp stream to %s", m_url.c_str());
                    ret = writeLoop();
                }
            }
            if (ret == AVERROR_EOF)
                break;
            m_lastError = ret;
            rebuildOutput();
            if (!pauseUnlessAborted(m_relistenDelayMs)) {
                ret = 0;
                break;
            }
        }
    }
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(ret, text, sizeof(text));
    CEngineLog::logDebug("tcp stream muxer thread will exit, ret=%d, %s", ret, text);
    markWritingEnded();
    return ret;
}
