#include "cfilerender.h"

#include "filerenderutils.h"

#include "engine/playback/caudiorender.h"
#include "engine/playback/cbaseinputsource.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "ctextconv.h"
#include "engine/playback/cvideorender.h"
#include "engine/render/itemdrawparams.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace filerender;

CFileRender::CFileRender()
    : CUnknownImpl(u"File"),
      m_player(*this, static_cast<IZorvaneFile *>(this), this, m_picture.render(), m_sound, m_stats),
      m_opening(*this, *this, static_cast<IZorvaneFile *>(this), this, m_spec, m_thumbs, m_picture, m_sound, m_player)
{
}

CFileRender::~CFileRender()
{
    m_opening.closeSource();
    std::shared_ptr<IVideoRender> renderer = m_pRenderer;
    m_thumbs.releaseAll(renderer.get());
}

// ---------------------------------------------------------------------------------------------
// Threads, queues and notifications

bool CFileRender::onRenderThread() const
{
    const int32_t id = m_renderThreadId.load();
    return id == 0 || CThread::currentThreadId() == id;
}

bool CFileRender::onFileThread() const
{
    const int32_t id = m_fileThreadId.load();
    return id != 0 && CThread::currentThreadId() == id;
}

int64_t CFileRender::renderClockNow() const
{
    return CEngineClock::GetRenderClock();
}

void CFileRender::post(const char *name, std::function<void()> call, int64_t at)
{
    Perform(std::move(call), name, at, false);
}

HRESULT CFileRender::postToRender(const char *name, std::function<void()> call, int64_t at)
{
    if (!m_bAcceptCalls.load())
        return S_FALSE;
    post(name, std::move(call), at);
    return S_OK;
}

void CFileRender::postFile(const char *name, std::function<void()> call)
{
    m_fileQueue.Perform(std::move(call), name, 0, false);
}

int CFileRender::ThreadProc()
{
    m_fileThreadId = CThread::currentThreadId();
    while (!m_bStopThread.load()) {
        m_fileQueue.PerformPending();
        if (m_bStopThread.load())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    delete this;
    return 0;
}

void CFileRender::lastReleased()
{
    // The object leaves through its own thread, which closes the source and deletes it
    ReleaseHelper();
}

HRESULT CFileRender::ReleaseHelper()
{
    if (!m_threadStarted.load()) {
        delete this;
        return S_OK;
    }
    if (!onFileThread()) {
        CCallRecord trace(this, "CFileRender::ReleaseHelper");
        ++m_asyncRefCount;
        postFile("CFileRender::ReleaseHelper", [this] { ReleaseHelper(); });
        return S_OK;
    }
    m_picture.render().MarkStopped();
    // Whatever is open closes, also when decoding was switched off after the open
    m_opening.closeStreams();
    --m_asyncRefCount;
    m_bStopThread = true;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Names and extensions

bool CFileRender::hasPictureExtension(const std::u16string &path)
{
    return CFileSourceSpec::hasPictureExtension(path);
}

bool CFileRender::hasAudioExtension(const std::u16string &path)
{
    return CFileSourceSpec::hasAudioExtension(path);
}

bool CFileRender::isLocalPath(const std::u16string &path)
{
    return CFileSourceSpec::isLocalPath(path);
}

bool CFileRender::IsLocalFile()
{
    if (m_opening.sourceType() == 1)
        return false;
    return m_spec.isLocal();
}

HRESULT CFileRender::SetName(const char16_t *name)
{
    const std::u16string text = name ? name : u"";
    addLine("Name[%s]", narrow(text).c_str());
    m_spec.setPath(text);
    return S_OK;
}

HRESULT CFileRender::GetName(BSTR *name)
{
    CCallRecord trace(this, "CFileRender::GetName");
    if (!name)
        return E_POINTER;
    *name = CBstr::fromU16(m_spec.path());
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Open operations

void CFileRender::prepareOpen(int32_t kind)
{
    if (!m_threadStarted.exchange(true)) {
        start("FileRender");
        detach();
    }
    m_closeRequested = 0;
    m_opening.setKind(kind);
    if (m_player.status() == PS_OPEN_FAILED)
        m_player.setStatus(PS_READY, false);
    const int32_t state = m_openState.load();
    if (state == -2 || state == -3)
        m_openState = 0;
}

HRESULT CFileRender::failLocalPath()
{
    m_openState = -2;
    m_player.setStatus(PS_OPEN_FAILED, false);
    return E_FAIL;
}

// The kind is recorded on the calling thread, so an Open or Close right after sees it.
HRESULT CFileRender::requestOpen(const char *name, int32_t kind)
{
    auto run = [this, kind] { prepareOpen(kind); };
    if (onRenderThread())
        run();
    else
        post(name, run);
    return S_OK;
}

HRESULT CFileRender::OpenFile(const char16_t *path)
{
    const std::u16string text = path ? path : u"";
    addTaggedLine("CFileRender::OpenFile", "File[%s]", narrow(text).c_str());
    m_player.unload();
    if (isLocalPath(text) && !pathExists(text))
        return failLocalPath();
    m_spec.setPath(text);
    m_opening.setRequestedKind(hasPictureExtension(text) ? 2 : 1);
    auto run = [this, text] {
        int32_t kind = hasPictureExtension(text) ? 2 : 1;
        if (hasAudioExtension(text)) {
            m_bAudioOnly = true;
            const int32_t mode = m_previewMode.load();
            if (mode == 1 || mode == 2) {
                m_previewMode = 0;
                m_picture.render().SetPreviewMode(0);
            }
        }
        prepareOpen(kind);
    };
    if (onRenderThread())
        run();
    else
        post("CFileRender::OpenFile", run);
    return S_OK;
}

HRESULT CFileRender::OpenMemoryImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                     int32_t pushMode)
{
    return openFedPicture("CFileRender::OpenMemoryImage", 4, name, width, height, live, pushMode);
}

HRESULT CFileRender::OpenDevice(int32_t index, const char16_t *name)
{
    return m_opening.requestDevice(index, name);
}

HRESULT CFileRender::openFedPicture(const char *call, int32_t kind, const char16_t *name, int32_t width,
                                    int32_t height, int32_t live, int32_t pushMode)
{
    return m_opening.requestFedPicture(call, kind, name, width, height, live, pushMode);
}

HRESULT CFileRender::OpenMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                                  HWND window)
{
    return m_opening.requestMapImage(name, eventName, mapName, window);
}

HRESULT CFileRender::OpenScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps)
{
    return m_opening.requestScreenCapture(name, window, rect, fps);
}

HRESULT CFileRender::OpenScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                                        int32_t fps)
{
    return m_opening.requestScreenCapture2(name, monitorIndex, window, rect, fps);
}

HRESULT CFileRender::OpenSequenceFrames(const char16_t *path, int32_t fps)
{
    return m_opening.requestSequenceFrames(path, fps);
}

HRESULT CFileRender::OpenSpoutImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                    int32_t pushMode)
{
    return openFedPicture("CFileRender::OpenSpoutImage", 8, name, width, height, live, pushMode);
}

// ---------------------------------------------------------------------------------------------
// Open and close

HRESULT CFileRender::Open(int32_t async)
{
    if (m_closeRequested.load() || !m_bAcceptCalls.load() || !m_opening.kindChosen())
        return E_FAIL;
    addTaggedLine("CFileRender::Open", "bAsync[%d]", async);
    if (async) {
        OpenHelper(nullptr);
        return S_OK;
    }
    auto wait = std::make_shared<OpenWait>();
    OpenHelper(wait);
    if (!wait->waitFor(kOpenWaitMs))
        return E_FAIL;
    return m_openState.load() == 2 ? S_OK : E_FAIL;
}

HRESULT CFileRender::Close()
{
    if (m_openState.load() == -2 || m_closeRequested.load() || !m_bAcceptCalls.load() || !m_opening.kindChosen())
        return E_FAIL;
    const int32_t previous = m_closeRequested.exchange(1);
    addTaggedLine("CFileRender::Close", "UICloseFile[%d] InRenderThread[%d]", previous,
                  m_bAcceptCalls.load() ? 1 : 0);
    m_player.unload();
    if (m_opening.kind() == 4 && !onRenderThread()) {
        auto wait = std::make_shared<OpenWait>();
        CloseHelper(wait, false);
        return wait->waitFor(kOpenWaitMs) ? S_OK : E_FAIL;
    }
    return CloseHelper(nullptr, false);
}

void CFileRender::openAsync()
{
    if (m_player.status() == PS_OPENING)
        return;
    m_closeRequested = 0;
    if (m_opening.kindChosen() && m_bAcceptCalls.load())
        OpenHelper(nullptr);
}

void CFileRender::closeByTimeline()
{
    if (Close() == S_OK || true)
        m_closeRequested = 0;
}

void CFileRender::playClose()
{
    Close();
    m_closeRequested = 0;
}

HRESULT CFileRender::OpenHelper(std::shared_ptr<OpenWait> wait)
{
    if (!onRenderThread() && !onFileThread()) {
        post("CFileRender::OpenHelper", [this, wait] { OpenHelper(wait); });
        return S_OK;
    }
    if (onRenderThread()) {
        if (m_openState.load() == 1)
            return S_OK;
        m_openState = 1;
        ++m_asyncRefCount;
        postFile("CFileRender::OpenHelper", [this, wait] { m_opening.open(wait); });
        return S_OK;
    }
    m_opening.open(wait);
    return S_OK;
}

HRESULT CFileRender::CloseHelper(std::shared_ptr<OpenWait> wait, bool fault)
{
    if (!onRenderThread() && !onFileThread()) {
        if (m_player.status() == PS_OPENING && m_bDecode && isLive())
            m_opening.abortOpening();
        return postToRender("CFileRender::CloseHelper", [this, wait, fault] { CloseHelper(wait, fault); });
    }
    if (onRenderThread()) {
        if (m_openState.load() == -1)
            return S_OK;
        m_openState = -1;
        ++m_asyncRefCount;
        // No frame runs while the close is in flight; the reset runs on the file thread, after
        // an open that may still be in flight there
        postFile("CFileRender::CloseHelper", [this, wait, fault] {
            if (m_picture.active())
                m_picture.render().ResetParams(true);
            m_opening.close(wait, fault);
        });
        return S_OK;
    }
    m_opening.close(wait, fault);
    return S_OK;
}

void CFileRender::openingContext(CFileSourceSpec::Context *context)
{
    context->hardwareDecoding = m_hardwareDecoding.load();
    context->renderer = m_pRenderer;
    context->sink = this;
    context->file = this;
    context->callback = m_pCallback.load();
    context->fileThreadId = m_fileThreadId.load();
    context->renderThreadId = m_renderThreadId.load();
}

void CFileRender::controlEnableStreams(bool video, bool audio)
{
    m_bAudioEnabled = audio;
    m_bVideoEnabled = video;
    SetVideoEnabled(video);
    SetAudioEnabled(audio);
}

void CFileRender::applyStreamSwitches()
{
    SetVideoEnabled(m_bVideoEnabled.load());
    SetAudioEnabled(m_bAudioEnabled.load());
}
