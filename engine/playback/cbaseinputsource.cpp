#include "cbaseinputsource.h"

#include "engine/core/cenginelog.h"
#include "engine/core/cthread.h"

#include <cinttypes>

CBaseInputSource::CBaseInputSource() : CBaseObject(u"CBaseInputSource") {}

CBaseInputSource::~CBaseInputSource() = default;

void CBaseInputSource::Seek(int64_t position)
{
    addTaggedLine("CBaseInputSource::Seek", "%" PRId64, position);
    m_seekTarget = position;
    m_seekPending = true;
}

void CBaseInputSource::GetQueueBytes(int64_t *video, int64_t *audio)
{
    if (video)
        *video = -1;
    if (audio)
        *audio = -1;
}

int32_t CBaseInputSource::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    if (videoIndex)
        *videoIndex = 0;
    if (audioIndex)
        *audioIndex = -1;
    return 0;
}

void CBaseInputSource::resetState()
{
    m_hardwareDecoding = true;
    m_fileObject = nullptr;
    m_owner = nullptr;
    m_playProperty = PLAY_PROPERTY{};
    m_state = 0;
    m_running = true;
    m_seekPending = false;
    m_seekTarget = 0;
    m_endOfStream = false;
    m_position = 0;
    m_opened = false;
    m_awaitingFirstFrame = true;
    m_openThreadId = 0;
    m_playThreadId = 0;
}

void CBaseInputSource::checkThread(int32_t expected, const char *operation)
{
    // A wrong thread is reported, and the operation runs all the same
    if (expected != 0 && expected != CThread::currentThreadId()) {
        CEngineLog::logToHost("%s: 调用线程ID不对!", operation);
        addLine("%s: 调用线程ID不对!", operation);
    }
}

CBaseInputSource *CBaseInputSource::finishClone(CBaseInputSource *copy, bool opened)
{
    if (!opened) {
        copy->Close();
        copy->Release();
        return nullptr;
    }
    copy->setOwner(m_owner);
    copy->SetPlayProperty(m_playProperty);
    return copy;
}
