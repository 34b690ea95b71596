#include "cfilepasses.h"

#include "filerenderutils.h"

#include <algorithm>

using namespace filerender;

int64_t CFilePasses::playLength(const PLAY_PROPERTY &property, int64_t measuredEnd) const
{
    const int64_t base = std::max(m_mediaDuration.load(), measuredEnd);
    const int64_t length = m_trueDuration > 0 ? m_trueDuration.load() : base;
    switch (property.iPlayTimeType) {
    case 1:
        return property.llDuration == -1 ? length : property.llDuration;
    case 2: {
        const int64_t one = property.bUseInOut ? property.llOutPoint - property.llInPoint : length;
        if (property.llPlayCount > 0 && one > INT64_MAX / property.llPlayCount)
            return INT64_MAX - std::max<int64_t>(property.llStartTime, 0);
        return one * property.llPlayCount;
    }
    default:
        return INT64_MAX - std::max<int64_t>(property.llStartTime, 0);
    }
}

int64_t CFilePasses::passLengthOf(const PLAY_PROPERTY &property) const
{
    return property.bUseInOut ? property.llOutPoint - property.llInPoint : m_mediaDuration.load();
}

bool CFilePasses::endsInFirstPass(const PLAY_PROPERTY &property) const
{
    const int64_t pass = passLengthOf(property);
    if (property.iPlayTimeType == 1)
        return property.llDuration == -1 || (pass > 0 && property.llDuration <= pass);
    if (property.iPlayTimeType == 2)
        return property.llPlayCount == 1;
    return false;
}

void CFilePasses::setLoopBounds(const PLAY_PROPERTY &property, int64_t limit)
{
    if (property.bUseInOut) {
        m_loopStart = property.llInPoint;
        m_loopEnd = property.llOutPoint;
    } else {
        m_loopStart = 0;
        m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration, limit});
    }
}

int64_t CFilePasses::mediaTime(int64_t timelinePos) const
{
    int64_t pos = timelinePos;
    if (m_loopOffset <= pos)
        pos -= m_loopOffset;
    return pos + m_loopStart;
}

void CFilePasses::clearCount()
{
    m_loopIndex = 0;
    m_loopOffset = 0;
}

void CFilePasses::setCount(int64_t loops)
{
    m_loopIndex = static_cast<int32_t>(loops);
    m_loopOffset = loops == 0 ? 0 : loops * range();
}

int64_t CFilePasses::placeSeek(int64_t elapsed, int64_t fallback)
{
    const int64_t span = range();
    if (span <= 0 || m_loopStart < 0 || m_loopEnd <= 0 || elapsed < 0)
        return fallback;
    m_loopIndex = static_cast<int32_t>(elapsed / span);
    m_loopOffset = m_loopIndex == 0 ? 0 : m_loopIndex * span;
    return elapsed % span;
}

void CFilePasses::countCompleted(const PLAY_PROPERTY &property)
{
    const int64_t span = range();
    if (property.iPlayTimeType == 2)
        m_loopIndex = static_cast<int32_t>(property.llPlayCount);
    else if (property.iPlayTimeType == 1 && span > 0)
        m_loopIndex = static_cast<int32_t>(property.llDuration / span);
}

void CFilePasses::countRestart()
{
    m_loopOffset += passDuration();
    ++m_loopIndex;
}

void CFilePasses::reset()
{
    clearCount();
    m_passBaseUs = 0;
}

bool CFilePasses::decideSeekLoop(const PLAY_PROPERTY &p, bool preview)
{
    // In and out points loop by the source as the whole file does: it reads the range again
    // ahead of the out point; preview modes and a range that is not one seek
    const bool range = p.bUseInOut && p.llInPoint >= 0 && p.llOutPoint > p.llInPoint;
    m_seekLoop = (p.bUseInOut && !range) || preview;
    return range && !m_seekLoop;
}

int64_t CFilePasses::seekLoopsAt(int64_t position, int64_t start, int64_t end, bool inOut, bool bothDone) const
{
    const int64_t span = range();
    int64_t loops = 0;
    const int64_t diff = std::min(position, end) - start;
    if (span > 0 && m_loopStart >= 0 && diff >= 0)
        loops = diff / span;
    // A whole file counts the pass once both streams played it out
    if (!inOut && !bothDone && loops > m_loopIndex)
        --loops;
    return loops;
}

bool CFilePasses::needsReseek(const PLAY_PROPERTY &old, const PLAY_PROPERTY &property, int64_t oldLength, int64_t m,
                              bool onProgram) const
{
    const int64_t oldEnd = endOf(old.llStartTime, oldLength);
    const int64_t oldLoopStart = old.bUseInOut ? old.llInPoint : 0;
    const int64_t newLoopStart = property.bUseInOut ? property.llInPoint : 0;
    const int64_t oldLoopEnd = old.bUseInOut ? old.llOutPoint : old.llDuration;
    const int64_t newLoopEnd = property.bUseInOut ? property.llOutPoint : property.llDuration;
    if (m >= old.llStartTime && m <= oldEnd) {
        if (old.llStartTime != property.llStartTime || oldLoopStart != newLoopStart)
            return true;
        if (oldLoopEnd == newLoopEnd)
            return false;
        const int64_t inOld = m - old.llStartTime;
        const bool insideBoth =
            inOld >= oldLoopStart && inOld < oldLoopEnd && inOld >= newLoopStart && inOld < newLoopEnd;
        return !insideBoth || (!onProgram && m_loopIndex > 0);
    }
    if (!onProgram)
        return false;
    auto inLead = [m](const PLAY_PROPERTY &p) {
        return m >= p.llStartTime - kLead && m <= endOf(p.llStartTime, p.llDuration);
    };
    return inLead(old) != inLead(property);
}

bool CFilePasses::passesCounted(const PLAY_PROPERTY &property, bool onProgram) const
{
    // Without a program the play counts the source's passes: the whole file, or in and out points
    // that the source loops by itself
    return !onProgram && (!property.bUseInOut || !m_seekLoop);
}

bool CFilePasses::countEndsAtSeam(const PLAY_PROPERTY &property, int64_t length, bool onProgram) const
{
    const int64_t pass = passLengthOf(property);
    return passesCounted(property, onProgram) &&
           ((property.iPlayTimeType == 2 && m_loopIndex + 1 >= property.llPlayCount) ||
            (property.iPlayTimeType == 1 && pass > 0 && length % pass == 0 && m_loopIndex + 1 >= length / pass));
}

void CFilePasses::resetSeams()
{
    m_passBaseUs = 0;
    m_passEndLimitMs = INT64_MAX;
}

int64_t CFilePasses::limitMs(int64_t boundaryUs, bool inOut, int32_t framePeriod) const
{
    int64_t bound = boundaryUs;
    // A decoder behind (a busy machine) hands the renderer the next pass's start in the frame that
    // would show its first picture: the measured length of a pass places the boundary meanwhile
    if (bound < 0 && !inOut && m_trueDuration > 0)
        bound = m_passBaseUs + m_trueDuration * 1000;
    // The pass that completes the play shows no picture of the pass the source read ahead: the
    // frame's whole window stays before the boundary. The boundaries count the passes' lengths
    // from the loop's start; the media position counts from the file's start
    return bound < 0 ? INT64_MAX : (bound + 500) / 1000 + m_loopStart - 1 - std::max<int64_t>(framePeriod, 0);
}

bool CFilePasses::crossSeam(int64_t boundaryUs, int64_t mediaPosMs, int64_t *passMs)
{
    const int64_t boundMs = (boundaryUs + 500) / 1000;
    if (boundaryUs < 0 || mediaPosMs - m_loopStart + baseMs() < boundMs)
        return false;
    // The renderers went on into the next pass: count the loop, move nothing
    *passMs = boundMs - baseMs();
    m_passBaseUs = boundaryUs;
    m_lastSeamMs = boundMs;
    return true;
}

bool CFilePasses::countPass(int64_t passMs, bool completes, int32_t framePeriod)
{
    m_loopOffset += passMs;
    if (completes) {
        m_passEndLimitMs = m_lastSeamMs + m_loopStart - 1 - std::max<int64_t>(framePeriod, 0);
        return true;
    }
    ++m_loopIndex;
    return false;
}
