// Media file object: the open and close work on the object's own thread.
#include "cfileopening.h"

#include "filerenderutils.h"

#include "engine/playback/cbaseinputsource.h"
#include "cengineclock.h"
#include "engine/playback/cfileinfo.h"
#include "cfilepicture.h"
#include "cfileplayer.h"
#include "cfilesound.h"
#include "cfilethumbnails.h"
#include "cobjectlogger.h"
#include "engine/playback/cvideorender.h"
#include "engine/playback/caudiorender.h"

#include <algorithm>
#include <chrono>

using namespace filerender;

void CFileOpening::Wait::signal()
{
    std::lock_guard<std::mutex> guard(lock);
    signalled = true;
    changed.notify_all();
}

bool CFileOpening::Wait::waitFor(int64_t ms)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled; });
}

CFileOpening::CFileOpening(Host &host, CObjectLogger &log, IZorvaneFile *file, const void *owner, CFileSourceSpec &spec,
                           CFileThumbnails &thumbs, CFilePicture &picture, CFileSound &sound, CFilePlayer &player)
    : m_host(host), m_log(log), m_file(file), m_owner(owner), m_spec(spec), m_thumbs(thumbs), m_picture(picture),
      m_sound(sound), m_player(player)
{
}

void CFileOpening::abortOpening()
{
    std::lock_guard<std::mutex> lock(m_sourceLock);
    if (m_source)
        m_source->Abort();
}

CBaseInputSource *CFileOpening::createSource(bool *opened)
{
    CFileSourceSpec::Context context;
    m_host.openingContext(&context);
    context.kind = m_kind;
    const int32_t preview = m_host.openingPreview();
    context.preview = preview == 1 || preview == 2;
    if (context.preview)
        context.previewPicture = m_thumbs.pictureFor(preview);
    return m_spec.create(context, opened);
}

void CFileOpening::closeStreams()
{
    if (m_sound.active())
        m_sound.close(m_file);
    if (m_picture.active())
        m_picture.render().Close();
    closeSource();
}

void CFileOpening::closeSource()
{
    if (!m_source)
        return;
    m_source->Close();
    CBaseInputSource *source = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_sourceLock);
        source = m_source;
        m_source = nullptr;
    }
    source->Release();
}

bool CFileOpening::wireSource()
{
    CBaseInputSource *source = m_source;
    CFileSourceSpec::Context context;
    m_host.openingContext(&context);
    source->setOwner(context.callback);
    m_sourceType = source->GetSourceKind();
    m_picture.setStream(source->GetVideoQueue());
    CQueue *audioQueue = source->GetAudioQueue();
    if (!m_picture.active() && !audioQueue) {
        m_sound.forget();
        return false;
    }
    const std::u16string path = m_spec.path();
    // Duration
    int64_t duration = 0;
    const int32_t preview = m_host.openingPreview();
    const PLAY_PROPERTY property = m_player.propertyCopy();
    if (preview == 1 || preview == 2) {
        if (property.llDuration >= 1) {
            duration = property.llDuration;
        } else if (pathExists(path)) {
            FILE_INFO info{};
            if (CFileInfo::GetFileInfo(path.c_str(), &info) == 0)
                duration = info.duration;
            freeFileInfo(&info);
        } else {
            duration = property.llDuration;
        }
    } else {
        duration = source->GetDuration();
    }
    m_player.applyDuration(duration);
    // Sound
    if (m_sound.open(source, audioQueue, m_owner, m_file, m_sourceType, m_picture.active(), path,
                     &m_player.mediaClock()) &&
        !m_picture.active())
        m_host.openingSetAudioOnly();
    // Picture
    m_picture.describe(m_host.openingAudioOnly(), m_sourceType, path,
                       (preview == 1 || preview == 2) ? 2 : m_kind.load(), m_file, context.renderer);
    m_picture.open(source, &m_player.mediaClock(), m_host.openingAudioOnly());
    if (!m_picture.active() && !m_sound.active())
        return false;
    source->EnableStream(m_picture.active(), m_sound.active());
    source->SetFileObject(m_file);
    m_host.openingWired();
    return true;
}

void CFileOpening::open(const std::shared_ptr<Wait> &wait)
{
    m_log.addLine("m_curPlayStatus:%s", "PS_OPENING");
    m_player.setStatus(PS_OPENING);
    // An open of an object that is open (a second holder opening a shared object) opens it again:
    // what is open closes first, else its source was left running and never freed
    if (m_source) {
        closeStreams();
        m_picture.forget();
        m_sound.forget();
        m_picture.render().SetDecodeQueue(nullptr);
    }
    bool opened = false;
    CBaseInputSource *created = createSource(&opened);
    {
        std::lock_guard<std::mutex> lock(m_sourceLock);
        m_source = created;
    }
    if (!m_source)
        opened = false;
    // One reading of the switch the render thread may turn meanwhile: a probe or a full open
    const bool decode = m_host.openingDecodes();
    if (opened && !decode) {
        // Probe only: the duration is kept, the source is not.
        m_sourceType = m_source->GetSourceKind();
        m_player.applyDuration(m_source->GetDuration());
        m_picture.render().SetRenderEnabled(m_host.openingRenders());
        m_picture.render().SetDecodeEnabled(false);
        closeSource();
        m_picture.forget();
        m_sound.forget();
        m_host.openingSetState(2);
        // The waiting Open reads the open state as soon as it wakes
        if (wait)
            wait->signal();
        m_player.setCompleted(false);
        m_player.markOpened(CEngineClock::GetRenderClock());
        m_player.setStatus(PS_OPENED);
        m_host.openingDone();
        return;
    }
    bool ok = opened && decode && wireSource();
    if (ok) {
        m_host.openingSetState(2);
        m_log.addLine("m_curPlayStatus:%s", "PS_OPENED");
    } else {
        if (m_picture.active())
            m_picture.render().Close();
        if (m_sound.active())
            m_sound.close(m_file);
        closeSource();
        m_picture.forget();
        m_sound.forget();
        m_host.openingSetState(-2);
        m_log.addLine("m_curPlayStatus:%s(bDecode: %d)", "PS_OPEN_FAILED", opened ? 1 : 0);
    }
    if (ok) {
        m_player.setCompleted(false);
        m_picture.render().SetCompleted(false);
        m_source->SetPlayProperty(m_player.propertyCopy());
        if (!isLive()) {
            m_player.decideSeekLoop();
        }
        m_host.openingWired();
        m_host.openingOpened();
        m_player.setStatus(PS_OPENED);
        if (wait)
            wait->signal();
        m_player.markOpened(CEngineClock::GetRenderClock());
    } else {
        m_player.setStatus(PS_OPEN_FAILED);
    }
    m_player.setStartPending(ok);
    // The render thread takes the fields over once the count drops: nothing is written after it
    m_host.openingDone();
    if (!ok)
        return;
    // Positioning happens on the render thread, where the play state lives.
    m_host.openingPost("CFileRender::OpenHelper", [this] { m_player.positionAfterOpen(); });
}

void CFileOpening::close(const std::shared_ptr<Wait> &wait, bool fault)
{
    m_log.addLine("m_curPlayStatus:%s", "PS_CLOSING");
    if (!fault)
        m_player.setStatus(PS_CLOSING);
    closeStreams();
    m_picture.forget();
    m_sound.forget();
    m_picture.render().SetDecodeQueue(nullptr);
    m_picture.render().ResetParams(false);
    m_sound.render()->ResetParams(false);
    m_player.resetPasses();
    if (!fault) {
        m_player.setStatus(PS_CLOSED);
        m_host.openingSetState(-3);
    } else {
        m_player.setStatus(PS_OPEN_FAILED);
        m_host.openingSetState(-2);
    }
    m_player.closed();
    m_log.addLine("m_curPlayStatus:%s", "PS_CLOSED");
    // The render thread takes the fields over once the count drops: nothing is written after it
    m_host.openingDone();
    if (wait)
        wait->signal();
}

// ---------------------------------------------------------------------------------------------
// Open operations: what to open is recorded on the calling thread, so an Open or Close right
// after sees it; the object takes the kind on the render thread.

HRESULT CFileOpening::request(const char *name, int32_t kind)
{
    m_requestedKind = kind;
    return m_host.openingRequest(name, kind);
}

bool CFileOpening::kindChosen() const
{
    return m_kind.load() != 0 || m_requestedKind.load() != 0;
}

// Every Open operation: the object is not loaded until the new source opens.
void CFileOpening::begin(const std::u16string &path)
{
    m_player.unload();
    m_spec.setPath(path);
}

HRESULT CFileOpening::requestDevice(int32_t index, const char16_t *name)
{
    const std::u16string text = name ? name : u"";
    m_log.addTaggedLine("CFileRender::OpenDevice", "index[%d] Name[%s]", index, narrow(text).c_str());
    begin(text);
    m_spec.setDevice(index);
    return request("CFileRender::OpenDevice", 3);
}

HRESULT CFileOpening::requestFedPicture(const char *call, int32_t kind, const char16_t *name, int32_t width,
                                        int32_t height, int32_t live, int32_t pushMode)
{
    const std::u16string text = name ? name : u"";
    m_log.addTaggedLine(call, "Name[%s] widht[%d] height[%d] Live[%d] PushMode[%d]", narrow(text).c_str(), width,
                        height, live, pushMode);
    begin(text);
    m_spec.setFedPicture(width, height, live != 0, pushMode != 0);
    return request(call, kind);
}

HRESULT CFileOpening::requestMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                                      HWND window)
{
    const std::u16string text = name ? name : u"";
    const std::u16string event = eventName ? eventName : u"";
    const std::u16string map = mapName ? mapName : u"";
    m_log.addTaggedLine("CFileRender::OpenMapImage", "Name[%s] EventName[%s] MapName[%s] HWND[%p]",
                        narrow(text).c_str(), narrow(event).c_str(), narrow(map).c_str(),
                        reinterpret_cast<void *>(window));
    begin(text);
    m_spec.setMapImage(event, map, window);
    return request("CFileRender::OpenMapImage", 5);
}

HRESULT CFileOpening::requestScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps)
{
    const std::u16string text = name ? name : u"";
    m_log.addTaggedLine("CFileRender::OpenScreenCapture", "Name[%s] hWnd[0x%x] fps[%d]", narrow(text).c_str(),
                        static_cast<unsigned>(window), fps);
    begin(text);
    // No monitor: the window (or the whole screen) is captured
    m_spec.setScreenCapture(window, rect, fps, -1);
    return request("CFileRender::OpenScreenCapture", 6);
}

HRESULT CFileOpening::requestScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                                            int32_t fps)
{
    const std::u16string text = name ? name : u"";
    m_log.addTaggedLine("CFileRender::OpenScreenCapture2", "Name[%s] iMonitorIndex[%d] hWnd[0x%x] fps[%d]",
                        narrow(text).c_str(), monitorIndex, static_cast<unsigned>(window), fps);
    begin(text);
    m_spec.setScreenCapture(window, rect, fps, std::max(monitorIndex, 0));
    return request("CFileRender::OpenScreenCapture2", 6);
}

HRESULT CFileOpening::requestSequenceFrames(const char16_t *path, int32_t fps)
{
    const std::u16string text = path ? path : u"";
    m_log.addTaggedLine("CFileRender::OpenSequenceFrames", "Name[%s] fps[%d]", narrow(text).c_str(), fps);
    m_player.unload();
    if (CFileSourceSpec::isLocalPath(text) && !pathExists(text))
        return m_host.openingRefused();
    m_spec.setPath(text);
    m_spec.setFps(fps);
    return request("CFileRender::OpenSequenceFrames", 7);
}
