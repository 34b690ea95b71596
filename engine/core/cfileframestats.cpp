#include "cfileframestats.h"

#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "cbstr.h"
#include "engine/playback/cvideorender.h"
#include "ctextconv.h"
#include "filerenderutils.h"
#include "engine/render/streamurlmask.h"

#include <algorithm>
#include <cstdio>

using namespace filerender;

namespace {
// The longest time of the window of one second that is running.
void keepLongest(uint32_t begin, uint32_t *longest, uint32_t *windowStart)
{
    const uint32_t now = tickNow();
    if (now - *windowStart >= 1000) {
        *windowStart = now;
        *longest = 0;
    }
    *longest = std::max(*longest, now - begin);
}
} // namespace

void CFileFrameStats::updateTook(uint32_t begin)
{
    keepLongest(begin, &m_maxUpdateTime, &m_updateWindowStart);
}

void CFileFrameStats::drawTook(uint32_t begin)
{
    keepLongest(begin, &m_maxDrawTime, &m_drawWindowStart);
}

void CFileFrameStats::effectTook(int64_t ms)
{
    if (ms > m_maxEffectTime.load())
        m_maxEffectTime = ms;
}

void CFileFrameStats::updateFps()
{
    const uint32_t now = tickNow();
    if (m_fpsTime == 0 || now == m_fpsTime)
        m_fileFps = static_cast<float>(m_frameCount);
    else
        m_fileFps = static_cast<float>(static_cast<int>(m_frameCount * 1000.0 / (now - m_fpsTime) + 0.5));
    m_fpsTime = now;
    m_frameCount = 0;
}

HRESULT CFileFrameStats::statusText(BSTR *text, bool settled)
{
    if (m_dumpRequested.load() || !settled)
        return E_FAIL;
    m_dumpRequested = 1;
    std::lock_guard<std::mutex> guard(m_dumpLock);
    *text = CBstr::fromU16(m_dump);
    return S_OK;
}

std::string CFileFrameStats::head(const Snapshot &s) const
{
    std::string text;
    char line[512];
    auto add = [&](const char *format, auto... values) {
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    const PLAY_PROPERTY &p = s.property;
    add("%-15s = %lld\r\n", "RenderTimes", static_cast<long long>(m_renderCount));
    text += "\r\n";
    add("%-15s = %d/%d(ms)\r\n", "Start/Render", static_cast<int>(m_maxUpdateTime), static_cast<int>(m_maxDrawTime));
    add("%-15s = %0.3f\r\n", "FileFPS", static_cast<double>(m_fileFps.load()));
    add("%-15s = %d\r\n", "AsyncRefCount", s.asyncRefCount);
    add("%-15s = (%lld_%lld-%lld_%lld)\r\n", "PlayProperty", static_cast<long long>(p.llStartTime),
        static_cast<long long>(p.llInPoint), static_cast<long long>(p.llOutPoint),
        static_cast<long long>(p.llDuration));
    add("%-15s = %s\r\n", "PlayStatus", stateName(s.playStatus));
    if (p.iPlayTimeType != 0)
        add("%-15s = (Times:%lld_Now:%ld)\r\n", "PlayLoop", static_cast<long long>(p.llPlayCount),
            static_cast<long>(s.loopIndex));
    else
        add("%-15s = (Loop:%d_Now:%ld)\r\n", "PlayLoop", 1, static_cast<long>(s.loopIndex));
    add("%-15s = %lld\r\n", "TrueDuration", static_cast<long long>(s.trueDuration));
    add("%-15s = %lld\r\n", "SeekPos", static_cast<long long>(s.seekPos));
    add("%-15s = %d/%d\r\n", "Loaded/Seeked", s.loaded ? 1 : 0, s.seekDone ? 1 : 0);
    add("%-15s = %lld\r\n", "PgsClock", static_cast<long long>(s.progressPos));
    add("%-15s = %lld\r\n", "PtsClock", static_cast<long long>(s.ptsPos));
    add("%-15s = %lld(ms)\r\n", "MaxEffectTime", static_cast<long long>(m_maxEffectTime.load()));
    text += "\r\n";
    return text;
}

std::u16string CFileFrameStats::streamsText(CBaseInputSource *source, CVideoRender *video, CAudioRender *audio)
{
    char line[512];
    std::u16string dump = source->GetStatusText();
    dump += u"\r\n";
    int64_t videoBytes = -1, audioBytes = -1;
    source->GetQueueBytes(&videoBytes, &audioBytes);
    if (video) {
        if (videoBytes != -1) {
            std::snprintf(line, sizeof(line), "%-15s = %d(byte)\r\n", "DemuxData", static_cast<int>(videoBytes));
            dump += CTextConv::toUtf16(line);
        }
        dump += video->GetStatusText();
        if (audio) {
            std::snprintf(line, sizeof(line), "%-15s = %lld(ms)\r\n", "A-V",
                          static_cast<long long>(audio->GetPosition() - video->GetCurrentPts()));
            dump += CTextConv::toUtf16(line);
        }
    }
    if (audio)
        dump += audio->GetStatusText(static_cast<int32_t>(std::max<int64_t>(audioBytes, 0)));
    return dump;
}

void CFileFrameStats::setDump(std::u16string dump)
{
    // Addresses keep their passwords and stream keys out of the status text
    if (dump.find(u"://") != std::u16string::npos)
        dump = CTextConv::toUtf16(maskUrlsInText(CTextConv::toUtf8(dump)).c_str());
    if (dump.size() > 8192)
        dump.resize(8192);
    {
        std::lock_guard<std::mutex> guard(m_dumpLock);
        m_dump = dump;
    }
    m_dumpRequested = 0;
}
