#include "ffrtmpmuxer.h"

#include "engine/core/cenginelog.h"
#include "engine/core/cplaystatusevent.h"

extern "C" {
#include <libavutil/error.h>
}

FFRtmpMuxer::FFRtmpMuxer(const std::string &url) : FFMuxer(url, "flv") {}

FFRtmpMuxer::~FFRtmpMuxer()
{
    close();
}

void FFRtmpMuxer::close()
{
    requestAbort();
    FFMuxer::close();
}

void FFRtmpMuxer::postStatus(int code)
{
    EnginePlayStatus status{code, PSC_STREAM_OUTPUT, reinterpret_cast<intptr_t>(owner()), 0};
    CPlayStatusEvent::postRecord(status, true);
}

int FFRtmpMuxer::ThreadProc()
{
    const std::string masked = maskedUrl();
    int ret = 0;
    for (;;) {
        if (abortRequested())
            break;
        if (destinationOpen()) {
            ret = writeLoop();
            if (ret == AVERROR_EOF)
                break;
        } else {
            ret = openDestination();
            if (ret >= 0) {
                m_retries = kRetries;
                CEngineLog::logDebug("push stream %s recovery", masked.c_str());
                postStatus(kStatusRecovered);
                ret = writeLoop();
                if (ret == AVERROR_EOF)
                    break;
            }
        }
        if (abortRequested())
            break;
        CEngineLog::logDebug("push stream %s failed, ret=%d, remaining retries %d", masked.c_str(), ret,
                             m_retries.load());
        if (m_retries.load() <= 0) {
            postStatus(kStatusGivenUp);
            break;
        }
        --m_retries;
        m_lastError = ret;
        rebuildOutput();
        if (!pauseUnlessAborted(m_retryDelayMs))
            break;
        postStatus(kStatusRetrying);
    }
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(ret, text, sizeof(text));
    CEngineLog::logDebug("push stream muxer thread will exit, ret=%d, %s", ret, text);
    markWritingEnded();
    return ret;
}
