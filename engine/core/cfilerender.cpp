#include "cfilerender.h"

#include "cmediasample.h"
#include "caudiomixer.h"
#include "caudiorender.h"
#include "cbstr.h"
#include "ccallrecord.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cfileinfo.h"
#include "cimagedecoder.h"
#include "cmediasourceregistry.h"
#include "cmemoryimage.h"
#include "cplaystatusevent.h"
#include "cqueue.h"
#include "crenderitem.h"
#include "crendertarget.h"
#include "cruntimefolder.h"
#include "ctextconv.h"
#include "cvideocapturedecoder.h"
#include "cvideorender.h"
#include "ffplayer.h"
#include "itemdrawparams.h"
#include "ivideoplayercallback.h"
#include "ivideorender.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace filerender {

constexpr int32_t kNoDevice = static_cast<int32_t>(0x80000000u);
constexpr int64_t kLead = 3000;
constexpr int64_t kOpenWaitMs = 5000;

const char *stateName(int32_t state)
{
    static const char *const names[] = {"PS_READY",   "PS_OPENING",       "PS_OPENED", "PS_OPEN_FAILED",
                                        "PS_BUFFERING", "PS_SEEKING",     "PS_SEEK_COMPLETE", "PS_PAUSING",
                                        "PS_PAUSED",  "PS_PLAYING",       "PS_LOOPED", "PS_PLAY_COMPLETE",
                                        "PS_STOPING", "PS_STOPED",        "PS_CLOSING", "PS_CLOSED"};
    return state >= 0 && state < 16 ? names[state] : "PS_UNKNOWN";
}

std::u16string lower(const std::u16string &text)
{
    std::u16string out(text);
    for (auto &c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

bool endsWith(const std::u16string &text, const char16_t *suffix)
{
    const std::u16string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

bool pathExists(const std::u16string &path, bool *isFolder = nullptr)
{
    struct stat info;
    if (::stat(CTextConv::toUtf8(path).c_str(), &info) != 0)
        return false;
    if (isFolder)
        *isFolder = S_ISDIR(info.st_mode);
    return true;
}

std::string narrow(const std::u16string &text)
{
    return CTextConv::toUtf8(text);
}

uint32_t tickNow()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The transparent picture of preview mode 1, written once per process.
std::u16string transparentPicture()
{
    static std::mutex lock;
    static std::u16string path;
    std::lock_guard<std::mutex> guard(lock);
    if (!path.empty() && pathExists(path))
        return path;
    path.clear();
    // Only in this user's private folder: a shared one would let others plant the picture
    const std::string folder = CRuntimeFolder::path();
    if (folder.empty())
        return path;
    const std::u16string wide = CTextConv::toUtf16((folder + "/TransPic.png").c_str());
    if (pathExists(wide) || writeTransparentPng(wide.c_str(), 16, 16))
        path = wide;
    return path;
}

void freeFileInfo(FILE_INFO *info)
{
    CBstr::free(info->fileName);
    CBstr::free(info->formatName);
    for (int i = 0; i < info->videoCount && i < kFileInfoMaxStreams; ++i) {
        CBstr::free(info->video[i].codecName);
        CBstr::free(info->video[i].pixelFormatName);
        CBstr::free(info->video[i].reservedText);
    }
    for (int i = 0; i < info->audioCount && i < kFileInfoMaxStreams; ++i) {
        CBstr::free(info->audio[i].codecName);
        CBstr::free(info->audio[i].sampleFormatName);
        CBstr::free(info->audio[i].reservedText);
        CBstr::free(info->audio[i].language);
    }
}

} // namespace filerender

using namespace filerender;

// The completion of an open or close that a caller may wait for. Shared by the waiter and the
// worker, so a waiter that gave up leaves nothing dangling.
struct CFileRender::OpenWait
{
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;

    void signal()
    {
        std::lock_guard<std::mutex> guard(lock);
        signalled = true;
        changed.notify_all();
    }
    bool waitFor(int64_t ms)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return signalled; });
    }
};

CFileRender::CFileRender()
    : CBaseObject(u"File"), m_videoRender(new CVideoRender), m_audioRender(new CAudioRender),
      m_deviceDescriptor(new uint8_t[4096])
{
    std::memset(m_deviceDescriptor.get(), 0, 4096);
    m_strDefaultPreviewPic = filerender::transparentPicture();
}

CFileRender::~CFileRender()
{
    closeSource();
    if (m_pAudioMixer) {
        m_pAudioMixer->Release();
        m_pAudioMixer = nullptr;
    }
    std::shared_ptr<IVideoRender> renderer = m_pRenderer;
    if (renderer) {
        if (m_thumbTexture)
            renderer->ReleaseTexture(m_thumbTexture);
        std::lock_guard<std::mutex> guard(m_thumbLock);
        for (int64_t texture : m_thumbQueue)
            if (texture)
                renderer->ReleaseTexture(texture);
    }
    m_thumbQueue.clear();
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

void CFileRender::setPlayStatus(int32_t state, bool notify)
{
    m_curPlayStatus.exchange(state);
    if (!notify)
        return;
    EnginePlayStatus record{state, PSC_FILE,
                            reinterpret_cast<intptr_t>(static_cast<IZorvaneFile *>(this)), 0};
    CPlayStatusEvent::postRecord(record, true);
}

void CFileRender::post(const char *name, std::function<void()> call, int64_t at)
{
    Perform(std::move(call), name, at, false);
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

HRESULT CFileRender::QueryInterface(REFIID, void **)
{
    return S_OK;
}

uint32_t CFileRender::AddRef()
{
    return addRef();
}

uint32_t CFileRender::Release()
{
    // The count lives in the base object; at the last reference the object goes through its
    // own thread, which closes the source and deletes it.
    if (refCount() > 1)
        return CBaseObject::Release();
    ReleaseHelper();
    return 0;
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
    m_videoRender->MarkStopped();
    if (m_bDecode) {
        if (m_pAudioQueue) {
            if (m_pAudioMixer)
                static_cast<CAudioMixer *>(m_pAudioMixer)->InputStreamClose(this);
            m_audioRender->Close();
        }
        if (m_pVideoQueue)
            m_videoRender->Close();
        closeSource();
    }
    --m_asyncRefCount;
    m_bStopThread = true;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Names and extensions

bool CFileRender::hasPictureExtension(const std::u16string &path)
{
    const std::u16string l = lower(path);
    for (const char16_t *ext : {u".jpg", u".jpeg", u".bmp", u".png", u".tif", u".tiff", u".ico"})
        if (endsWith(l, ext))
            return true;
    return false;
}

bool CFileRender::hasAudioExtension(const std::u16string &path)
{
    const std::u16string l = lower(path);
    for (const char16_t *ext : {u".mp3", u".wma", u".rm", u".wav", u".midi", u".ape", u".flac"})
        if (endsWith(l, ext))
            return true;
    return false;
}

bool CFileRender::isLocalPath(const std::u16string &path)
{
    // Stream addresses the stream source plays live (udp, tcp, rtp) are no files either
    for (const char16_t *marker : {u"http://", u"https://", u"rtmp://", u"rtsp://", u"ftp://", u"mms://", u"udp://",
                                   u"tcp://", u"rtp://", u"NDI:", u"DEVICE:", u"DECKLINK:"})
        if (path.find(marker) != std::u16string::npos)
            return false;
    return true;
}

bool CFileRender::IsLocalFile()
{
    if (m_sourceType == 1)
        return false;
    std::lock_guard<std::mutex> guard(m_nameLock);
    return isLocalPath(m_strPath);
}

HRESULT CFileRender::SetName(const char16_t *name)
{
    const std::u16string text = name ? name : u"";
    addLine("Name[%s]", narrow(text).c_str());
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_strPath = text;
    return S_OK;
}

HRESULT CFileRender::GetName(BSTR *name)
{
    CCallRecord trace(this, "CFileRender::GetName");
    if (!name)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(m_nameLock);
    *name = CBstr::fromU16(m_strPath);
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
    m_sourceKind = kind;
    if (m_curPlayStatus.load() == PS_OPEN_FAILED)
        m_curPlayStatus = PS_READY;
    const int32_t state = m_openState.load();
    if (state == -2 || state == -3)
        m_openState = 0;
}

bool CFileRender::kindChosen() const
{
    return m_sourceKind != 0 || m_requestedKind.load() != 0;
}

HRESULT CFileRender::failLocalPath()
{
    m_openState = -2;
    m_curPlayStatus = PS_OPEN_FAILED;
    return E_FAIL;
}

// Every Open operation: the object is not loaded until the new source opens.
void CFileRender::beginOpen(const std::u16string &path)
{
    m_bLoadedReady = false;
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_strPath = path;
}

// The kind is recorded on the calling thread, so an Open or Close right after sees it.
HRESULT CFileRender::requestOpen(const char *name, int32_t kind)
{
    m_requestedKind = kind;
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
    m_bLoadedReady = false;
    if (isLocalPath(text) && !pathExists(text))
        return failLocalPath();
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        m_strPath = text;
    }
    m_requestedKind = hasPictureExtension(text) ? 2 : 1;
    auto run = [this, text] {
        int32_t kind = hasPictureExtension(text) ? 2 : 1;
        if (hasAudioExtension(text)) {
            m_bAudioOnly = true;
            const int32_t mode = m_previewMode.load();
            if (mode == 1 || mode == 2) {
                m_previewMode = 0;
                m_videoRender->SetPreviewMode(0);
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

HRESULT CFileRender::OpenDevice(int32_t index, const char16_t *name)
{
    const std::u16string text = name ? name : u"";
    addTaggedLine("CFileRender::OpenDevice", "index[%d] Name[%s]", index, narrow(text).c_str());
    beginOpen(text);
    m_deviceIndex = index;
    return requestOpen("CFileRender::OpenDevice", 3);
}

HRESULT CFileRender::OpenMemoryImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                     int32_t pushMode)
{
    const std::u16string text = name ? name : u"";
    addTaggedLine("CFileRender::OpenMemoryImage", "Name[%s] widht[%d] height[%d] Live[%d] PushMode[%d]",
                  narrow(text).c_str(), width, height, live, pushMode);
    beginOpen(text);
    m_imageWidth = width;
    m_imageHeight = height;
    m_bLive = live != 0;
    m_bPushMode = pushMode != 0;
    return requestOpen("CFileRender::OpenMemoryImage", 4);
}

HRESULT CFileRender::OpenMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName,
                                  HWND window)
{
    const std::u16string text = name ? name : u"";
    const std::u16string event = eventName ? eventName : u"";
    const std::u16string map = mapName ? mapName : u"";
    addTaggedLine("CFileRender::OpenMapImage", "Name[%s] EventName[%s] MapName[%s] HWND[%p]", narrow(text).c_str(),
                  narrow(event).c_str(), narrow(map).c_str(), reinterpret_cast<void *>(window));
    beginOpen(text);
    m_strEventName = event;
    m_strMapName = map;
    m_hMapWnd = window;
    return requestOpen("CFileRender::OpenMapImage", 5);
}

HRESULT CFileRender::OpenScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps)
{
    const std::u16string text = name ? name : u"";
    addTaggedLine("CFileRender::OpenScreenCapture", "Name[%s] hWnd[0x%x] fps[%d]", narrow(text).c_str(),
                  static_cast<unsigned>(window), fps);
    beginOpen(text);
    m_hWnd = window;
    m_rect = rect;
    m_fps = fps;
    // No monitor: the window (or the whole screen) is captured
    m_monitorIndex = -1;
    return requestOpen("CFileRender::OpenScreenCapture", 6);
}

HRESULT CFileRender::OpenScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect,
                                        int32_t fps)
{
    const std::u16string text = name ? name : u"";
    addTaggedLine("CFileRender::OpenScreenCapture2", "Name[%s] iMonitorIndex[%d] hWnd[0x%x] fps[%d]",
                  narrow(text).c_str(), monitorIndex, static_cast<unsigned>(window), fps);
    beginOpen(text);
    m_hWnd = window;
    m_rect = rect;
    m_fps = fps;
    m_monitorIndex = std::max(monitorIndex, 0);
    return requestOpen("CFileRender::OpenScreenCapture2", 6);
}

HRESULT CFileRender::OpenSequenceFrames(const char16_t *path, int32_t fps)
{
    const std::u16string text = path ? path : u"";
    addTaggedLine("CFileRender::OpenSequenceFrames", "Name[%s] fps[%d]", narrow(text).c_str(), fps);
    m_bLoadedReady = false;
    if (isLocalPath(text) && !pathExists(text))
        return failLocalPath();
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        m_strPath = text;
    }
    m_fps = fps;
    return requestOpen("CFileRender::OpenSequenceFrames", 7);
}

HRESULT CFileRender::OpenSpoutImage(const char16_t *name, int32_t width, int32_t height, int32_t live,
                                    int32_t pushMode)
{
    const std::u16string text = name ? name : u"";
    addTaggedLine("CFileRender::OpenSpoutImage", "Name[%s] widht[%d] height[%d] Live[%d] PushMode[%d]",
                  narrow(text).c_str(), width, height, live, pushMode);
    beginOpen(text);
    m_imageWidth = width;
    m_imageHeight = height;
    m_bLive = live != 0;
    m_bPushMode = pushMode != 0;
    return requestOpen("CFileRender::OpenSpoutImage", 8);
}

// ---------------------------------------------------------------------------------------------
// Open and close

HRESULT CFileRender::Open(int32_t async)
{
    if (m_closeRequested.load() || !m_bAcceptCalls.load() || !kindChosen())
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
    if (m_openState.load() == -2 || m_closeRequested.load() || !m_bAcceptCalls.load() || !kindChosen())
        return E_FAIL;
    const int32_t previous = m_closeRequested.exchange(1);
    addTaggedLine("CFileRender::Close", "UICloseFile[%d] InRenderThread[%d]", previous,
                  m_bAcceptCalls.load() ? 1 : 0);
    m_bLoadedReady = false;
    if (m_sourceKind == 4 && !onRenderThread()) {
        auto wait = std::make_shared<OpenWait>();
        CloseHelper(wait, false);
        return wait->waitFor(kOpenWaitMs) ? S_OK : E_FAIL;
    }
    return CloseHelper(nullptr, false);
}

void CFileRender::openAsync()
{
    if (m_curPlayStatus.load() == PS_OPENING)
        return;
    m_closeRequested = 0;
    if (kindChosen() && m_bAcceptCalls.load())
        OpenHelper(nullptr);
}

void CFileRender::closeByTimeline()
{
    if (Close() == S_OK || true)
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
        postFile("CFileRender::OpenHelper", [this, wait] { openWork(wait); });
        return S_OK;
    }
    openWork(wait);
    return S_OK;
}

HRESULT CFileRender::CloseHelper(std::shared_ptr<OpenWait> wait, bool fault)
{
    if (!onRenderThread() && !onFileThread()) {
        if (m_curPlayStatus.load() == PS_OPENING && m_pSource && m_bDecode && isLive())
            m_pSource->Abort();
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::CloseHelper", [this, wait, fault] { CloseHelper(wait, fault); });
        return S_OK;
    }
    if (onRenderThread()) {
        if (m_openState.load() == -1)
            return S_OK;
        m_openState = -1;
        if (m_pVideoQueue)
            m_videoRender->ResetParams(true);
        ++m_asyncRefCount;
        postFile("CFileRender::CloseHelper", [this, wait, fault] { closeWork(wait, fault); });
        return S_OK;
    }
    closeWork(wait, fault);
    return S_OK;
}

CBaseInputSource *CFileRender::createSource(bool *opened)
{
    *opened = false;
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        path = m_strPath;
    }
    const int32_t preview = m_previewMode.load();
    if (preview == 1 || preview == 2) {
        auto *source = new CImageDecoder;
        if (!source->Init()) {
            source->Release();
            return nullptr;
        }
        source->setSink(this);
        source->SetHardwareDecoding(m_hardwareDecoding.load());
        source->setRenderer(m_pRenderer);
        std::u16string picture = preview == 1 ? m_strDefaultPreviewPic : m_strPreviewPic;
        if (picture.empty() || !pathExists(picture))
            picture = m_strDefaultPreviewPic = filerender::transparentPicture();
        *opened = source->Open(picture);
        return source;
    }
    switch (m_sourceKind) {
    case 1: {
        auto *source = new FFPlayer;
        if (!source->Init())
            return source;
        source->setSink(this);
        source->setThreadIds(m_fileThreadId.load(), m_renderThreadId.load());
        source->SetHardwareDecoding(m_hardwareDecoding.load());
        source->setRenderer(m_pRenderer);
        *opened = source->Open(path.c_str());
        return source;
    }
    case 2: {
        auto *source = new CImageDecoder;
        if (!source->Init())
            return source;
        source->setSink(this);
        source->setRenderer(m_pRenderer);
        source->SetHardwareDecoding(m_hardwareDecoding.load());
        *opened = source->Open(path);
        return source;
    }
    case 3: {
        auto *source = new CVideoCaptureDecoder;
        if (!source->Init())
            return source;
        source->setSink(this);
        source->setRenderer(m_pRenderer);
        *opened = source->Open(m_deviceIndex, narrow(path).c_str());
        return source;
    }
    case 4: {
        auto *source = new CMemoryImage;
        if (!source->Init())
            return source;
        source->setSink(this);
        source->setRenderer(m_pRenderer);
        source->setOwner(m_pCallback.load());
        source->SetFileObject(static_cast<IZorvaneFile *>(this));
        *opened = source->Open(path, m_imageWidth, m_imageHeight, 60000, m_bLive, m_bPushMode);
        return source;
    }
    default: {
        CMediaSourceRegistry::Opener opener = CMediaSourceRegistry::opener(m_sourceKind);
        if (!opener) {
            CEngineLog::logToHost("CFileRender: no source is registered for kind %d (%s)", m_sourceKind,
                                  narrow(path).c_str());
            return nullptr;
        }
        MediaSourceRequest request;
        request.kind = m_sourceKind;
        request.path = path;
        request.deviceIndex = m_deviceIndex;
        request.width = m_imageWidth;
        request.height = m_imageHeight;
        request.live = m_bLive;
        request.pushMode = m_bPushMode;
        request.eventName = m_strEventName;
        request.mapName = m_strMapName;
        request.window = m_sourceKind == 5 ? m_hMapWnd : m_hWnd;
        request.rect = m_rect;
        request.fps = m_fps;
        request.monitorIndex = m_monitorIndex;
        request.hardwareDecoding = m_hardwareDecoding.load();
        request.renderer = m_pRenderer;
        request.sink = this;
        request.callback = m_pCallback.load();
        request.fileThreadId = m_fileThreadId.load();
        request.renderThreadId = m_renderThreadId.load();
        CBaseInputSource *source = opener(request);
        *opened = source != nullptr;
        return source;
    }
    }
}

void CFileRender::closeSource()
{
    if (!m_pSource)
        return;
    m_pSource->Close();
    m_pSource->Release();
    m_pSource = nullptr;
}

void CFileRender::applyStreamSwitches()
{
    SetVideoEnabled(m_bVideoEnabled.load());
    SetAudioEnabled(m_bAudioEnabled.load());
}

bool CFileRender::wireSource()
{
    CBaseInputSource *source = m_pSource;
    source->setOwner(m_pCallback.load());
    m_sourceType = source->GetSourceKind();
    m_pVideoQueue = source->GetVideoQueue();
    m_pAudioQueue = source->GetAudioQueue();
    if (!m_pVideoQueue && !m_pAudioQueue)
        return false;
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        path = m_strPath;
    }
    // Duration
    int64_t duration = 0;
    const int32_t preview = m_previewMode.load();
    if (preview == 1 || preview == 2) {
        if (m_playProperty.llDuration >= 1) {
            duration = m_playProperty.llDuration;
        } else if (pathExists(path)) {
            FILE_INFO info{};
            if (CFileInfo::GetFileInfo(path.c_str(), &info) == 0)
                duration = info.duration;
            freeFileInfo(&info);
        } else {
            duration = m_playProperty.llDuration;
        }
    } else {
        duration = source->GetDuration();
    }
    applyDuration(duration);
    // Sound. Without a mixer nothing would take the sound: the stream is left out.
    if (m_pAudioQueue && !m_pAudioMixer) {
        CEngineLog::logDebug("CFileRender: no audio mixer, sound of %s left out", narrow(path).c_str());
        m_pAudioQueue = nullptr;
    }
    if (m_pAudioQueue) {
        if (source->GetAudioFormat(&m_sampleFormat, &m_channelLayout, &m_channels, &m_sampleRate)) {
            auto *mixer = static_cast<CAudioMixer *>(m_pAudioMixer);
            mixer->InputStreamOpen(this, m_audioRender.get());
            if (m_bBindPending && m_boundDevice != kNoDevice) {
                mixer->InputBindOutputStream(this, m_boundDevice,
                                             reinterpret_cast<const float(*)[32]>(m_deviceDescriptor.get()));
                m_bBindPending = false;
            }
            m_audioRender->SetOwner(this, m_sourceType, m_pVideoQueue != nullptr, narrow(path));
            m_audioRender->SetQueue(m_pAudioQueue);
            if (m_audioRender->Open(m_sampleFormat, static_cast<uint64_t>(m_channelLayout), m_channels,
                                    m_sampleRate)) {
                m_audioRender->SetFileClock(&m_mediaClock);
            } else {
                mixer->InputStreamClose(this);
                m_pAudioQueue = nullptr;
            }
            if (path.compare(0, 7, u"DEVICE:") == 0)
                m_audioRender->SetCatchUp(false);
        } else {
            m_pAudioQueue = nullptr;
        }
        if (m_pAudioQueue && !m_pVideoQueue)
            m_bAudioOnly = true;
    }
    // Picture
    m_videoRender->SetAudioOnly(m_bAudioOnly);
    m_videoRender->SetSourceType(m_sourceType);
    m_videoRender->SetFileName(path);
    m_videoRender->SetContentKind((preview == 1 || preview == 2) ? 2 : m_sourceKind);
    m_videoRender->SetOwner(static_cast<IZorvaneFile *>(this));
    m_videoRender->SetRenderer(m_pRenderer);
    if (m_pVideoQueue) {
        int32_t format = -1, width = 0, height = 0;
        float aspect = 0.0f;
        if (source->GetVideoFormat(&format, &width, &height, &aspect)) {
            m_pixelFormat = format;
            m_width = width;
            m_height = height;
            m_sampleAspect = aspect;
            m_videoRender->SetDecodeQueue(m_pVideoQueue);
            if (m_videoRender->Open(width, height, format)) {
                m_videoRender->SetFileClock(&m_mediaClock);
                m_videoRender->SetAudioOnly(m_bAudioOnly);
            } else {
                m_videoRender->SetDecodeQueue(nullptr);
                m_pVideoQueue = nullptr;
            }
        } else {
            m_pVideoQueue = nullptr;
        }
    }
    if (!m_pVideoQueue && !m_pAudioQueue)
        return false;
    source->EnableStream(m_pVideoQueue != nullptr, m_pAudioQueue != nullptr);
    source->SetFileObject(static_cast<IZorvaneFile *>(this));
    applyStreamSwitches();
    return true;
}

void CFileRender::openWork(const std::shared_ptr<OpenWait> &wait)
{
    addLine("m_curPlayStatus:%s", "PS_OPENING");
    setPlayStatus(PS_OPENING);
    bool opened = false;
    m_pSource = createSource(&opened);
    if (!m_pSource)
        opened = false;
    if (opened && !m_bDecode) {
        // Probe only: the duration is kept, the source is not.
        m_sourceType = m_pSource->GetSourceKind();
        applyDuration(m_pSource->GetDuration());
        m_videoRender->SetRenderEnabled(m_bRender);
        m_videoRender->SetDecodeEnabled(false);
        closeSource();
        m_pVideoQueue = nullptr;
        m_pAudioQueue = nullptr;
        m_openState = 2;
        // The waiting Open reads the open state as soon as it wakes
        if (wait)
            wait->signal();
        m_bCompleted = false;
        m_openTime = renderClockNow();
        m_loadTimedOut = 0;
        setPlayStatus(PS_OPENED);
        --m_asyncRefCount;
        return;
    }
    bool ok = opened && m_bDecode && wireSource();
    if (ok) {
        m_openState = 2;
        addLine("m_curPlayStatus:%s", "PS_OPENED");
    } else {
        if (m_pVideoQueue)
            m_videoRender->Close();
        if (m_pAudioQueue) {
            if (m_pAudioMixer)
                static_cast<CAudioMixer *>(m_pAudioMixer)->InputStreamClose(this);
            m_audioRender->Close();
        }
        closeSource();
        m_pVideoQueue = nullptr;
        m_pAudioQueue = nullptr;
        m_openState = -2;
        addLine("m_curPlayStatus:%s(bDecode: %d)", "PS_OPEN_FAILED", opened ? 1 : 0);
    }
    if (ok) {
        m_bCompleted = false;
        m_videoRender->SetCompleted(false);
        m_pSource->SetPlayProperty(m_playProperty);
        if (!isLive()) {
            decideSeekLoop();
        }
        applyStreamSwitches();
        SetAudioVolume(100);
        setPlayStatus(PS_OPENED);
        if (wait)
            wait->signal();
        m_openTime = renderClockNow();
        m_loadTimedOut = 0;
    } else {
        setPlayStatus(PS_OPEN_FAILED);
    }
    m_bStartPending = ok;
    --m_asyncRefCount;
    m_bApplyState = true;
    if (!ok)
        return;
    // Positioning happens on the render thread, where the play state lives.
    post("CFileRender::OpenHelper", [this] {
        if (m_openState.load() != 2 || inFlight())
            return;
        if (m_reopenState != 0) {
            m_reopenState = 1;
            return;
        }
        if (!isLive()) {
            const bool trimmed = m_playProperty.bUseInOut != 0;
            const int64_t target = m_programTime >= 0 ? m_programTime : m_progressPos;
            if (trimmed || (m_programTime >= 0 && m_programTime > m_playProperty.llStartTime))
                Seek(target, 0);
        } else {
            m_mediaClock.Start(0);
        }
    });
}

void CFileRender::closeWork(const std::shared_ptr<OpenWait> &wait, bool fault)
{
    addLine("m_curPlayStatus:%s", "PS_CLOSING");
    if (!fault)
        setPlayStatus(PS_CLOSING);
    if (m_bDecode) {
        if (m_pAudioQueue) {
            if (m_pAudioMixer)
                static_cast<CAudioMixer *>(m_pAudioMixer)->InputStreamClose(this);
            m_audioRender->Close();
        }
        if (m_pVideoQueue)
            m_videoRender->Close();
        closeSource();
    }
    m_pVideoQueue = nullptr;
    m_pAudioQueue = nullptr;
    m_videoRender->SetDecodeQueue(nullptr);
    m_videoRender->ResetParams(false);
    m_audioRender->ResetParams(false);
    m_loopOffset = 0;
    m_loopIndex = 0;
    if (!fault) {
        setPlayStatus(PS_CLOSED);
        m_openState = -3;
    } else {
        setPlayStatus(PS_OPEN_FAILED);
        m_openState = -2;
    }
    m_mediaClock.Stop(0);
    m_progressClock.Stop(0);
    --m_asyncRefCount;
    m_bLoopRestart = false;
    if (wait)
        wait->signal();
    addLine("m_curPlayStatus:%s", "PS_CLOSED");
    if (m_reopenState == 4)
        m_reopenState = 3;
}

// ---------------------------------------------------------------------------------------------
// Host play control

std::optional<HRESULT> CFileRender::routePlayCommand(const char *name, int64_t at, bool unload,
                                                    std::function<void()> run)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (onRenderThread())
        return std::nullopt;
    addTaggedLine(name, "llExecTime:%lld, llCorrectTime:%lld", static_cast<long long>(at),
                  static_cast<long long>(renderClockNow()));
    if (unload)
        m_bLoadedReady = false;
    if (!m_bAcceptCalls.load())
        return S_FALSE;
    post(name, std::move(run), at);
    return S_OK;
}

HRESULT CFileRender::Play(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Play", at, false, [this, at] { Play(at); }))
        return *routed;
    m_expPlayStatus = PS_PLAYING;
    if (isOpened())
        doPlay(m_progressPos, at);
    addLine("m_expPlayStatus:%s", "PS_PLAYING");
    return S_OK;
}

HRESULT CFileRender::Pause(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Pause", at, false, [this, at] { Pause(at); }))
        return *routed;
    m_expPlayStatus = PS_PAUSED;
    if (isOpened())
        doPause(m_progressPos, at);
    addLine("m_expPlayStatus:%s", "PS_PAUSED");
    return S_OK;
}

HRESULT CFileRender::Stop(int64_t at)
{
    if (const std::optional<HRESULT> routed =
            routePlayCommand("CFileRender::Stop", at, true, [this, at] { Stop(at); }))
        return *routed;
    m_expPlayStatus = PS_STOPED;
    if (isOpened()) {
        setPlayStatus(isLive() ? PS_PAUSED : PS_STOPING);
        resetRenderers(false, true);
        if (!isLive())
            ExecSeek(0, 0, at);
    }
    addLine("m_expPlayStatus:%s", "PS_STOPED");
    return S_OK;
}

HRESULT CFileRender::Seek(int64_t position, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    m_execTime = at;
    m_bLoopRestart = false;
    if (isLive()) {
        if (!onRenderThread()) {
            if (!m_bAcceptCalls.load())
                return S_FALSE;
            post("CFileRender::SeekHelper", [this, position, at] { seekLive(position, at); }, at);
            return S_OK;
        }
        seekLive(position, at);
        return S_OK;
    }
    addLine("llPos[%ld]", static_cast<long>(position));
    const int32_t counter = ++m_seekCounter;
    m_bLoadedReady = false;
    return SeekHelper(position, counter, at);
}

HRESULT CFileRender::SeekHelper(int64_t position, int32_t counter, int64_t at)
{
    if (m_openState.load() == -2)
        return E_FAIL;
    if (isLive())
        return S_OK;
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SeekHelper", [this, position, counter, at] { SeekHelper(position, counter, at); }, at);
        return S_OK;
    }
    if (counter != m_seekCounter.load() || m_curPlayStatus.load() == PS_SEEKING)
        return S_OK;
    m_seekPos = position;
    if (position < m_playProperty.llStartTime + playLength(m_playProperty)) {
        m_loopIndex = 0;
        m_loopOffset = 0;
    }
    seekToProgramTime(position, at);
    return S_OK;
}

HRESULT CFileRender::GetCurrentPosition(int64_t *position)
{
    if (!position)
        return E_POINTER;
    *position = 0;
    if (m_clampedPos < 0)
        return S_OK;
    const PLAY_PROPERTY &p = m_playProperty;
    const bool typed = p.iPlayTimeType == 1 || p.iPlayTimeType == 2;
    if (typed && m_bCompleted && m_playLength > 0) {
        *position = m_playLength;
        return S_OK;
    }
    if (!isLive() && !isPicture() && m_sourceType != 0) {
        m_videoPosSample = m_videoRender->GetPosition();
        m_audioPosSample = m_audioRender->GetPosition();
        int64_t pos = (m_bAudioOnly || !m_pVideoQueue) ? m_audioPosSample : m_videoPosSample;
        if (p.bUseInOut)
            pos -= p.llInPoint;
        if (typed)
            pos += m_loopOffset;
        *position = std::max<int64_t>(pos, 0);
        return S_OK;
    }
    int64_t pos = m_clampedPos;
    if (p.iPlayTimeType == 0)
        pos -= m_loopOffset;
    *position = pos;
    return S_OK;
}

HRESULT CFileRender::GetDuration(int64_t *duration)
{
    if (!duration)
        return E_POINTER;
    if (m_programTime >= 0)
        *duration = playLength(m_playProperty);
    else if (m_playProperty.iPlayTimeType == 0)
        *duration = 0;
    else
        *duration = m_trueDuration > 0 ? m_trueDuration : m_mediaDuration;
    return S_OK;
}

HRESULT CFileRender::GetPlayStatus(int32_t *status)
{
    if (!status)
        return E_POINTER;
    *status = m_curPlayStatus.load();
    return S_OK;
}

HRESULT CFileRender::GetVideoInfo(int32_t *width, int32_t *height, int32_t *sampleAspect)
{
    if (m_width.load() == 0)
        return E_FAIL;
    if (width)
        *width = m_width.load();
    if (height)
        *height = m_height.load();
    if (sampleAspect)
        std::memcpy(sampleAspect, &m_sampleAspect, sizeof(float));
    return S_OK;
}

HRESULT CFileRender::GetAudioInfo(int32_t *channels, int32_t *sampleRate, int32_t *bits)
{
    if (m_channelLayout == 0)
        return E_FAIL;
    if (channels)
        *channels = m_channels;
    if (sampleRate)
        *sampleRate = m_sampleRate;
    if (bits)
        *bits = 0x41800000;
    return S_OK;
}

HRESULT CFileRender::SetAudioProperty(AUDIO_PROPERTY property)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetAudioProperty", "Volume[%d]", property.volume);
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetAudioProperty", [this, property] { SetAudioProperty(property); });
        return S_OK;
    }
    m_audioVolume = property.volume;
    return S_OK;
}

HRESULT CFileRender::SetHardwareDecoding(int32_t enable)
{
    if (!onRenderThread()) {
        addTaggedLine("CFileRender::SetHardwareDecoding", "Enable[%d]", enable);
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetHardwareDecoding", [this, enable] { SetHardwareDecoding(enable); });
        return S_OK;
    }
    m_hardwareDecoding = enable;
    return S_OK;
}

HRESULT CFileRender::GetStatusText(BSTR *text)
{
    if (!text)
        return E_POINTER;
    const int32_t state = m_openState.load();
    if (m_bDumpRequested.load() || (state != 2 && state != -2))
        return E_FAIL;
    m_bDumpRequested = 1;
    std::lock_guard<std::mutex> guard(m_dumpLock);
    *text = CBstr::fromU16(m_strDump);
    return S_OK;
}

HRESULT CFileRender::EnableStream(int32_t video, int32_t audio)
{
    addLine("bVideo[%d] bAudio[%d]", video, audio);
    m_bAudioEnabled = audio != 0;
    m_bVideoEnabled = video != 0;
    SetVideoEnabled(video != 0);
    SetAudioEnabled(audio != 0);
    return S_OK;
}

HRESULT CFileRender::AudioPropChangeByProgram(int32_t flag)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::AudioPropChangeByProgram", [this, flag] { AudioPropChangeByProgram(flag); });
        return S_OK;
    }
    m_bVolumeByProgram = flag;
    return S_OK;
}

HRESULT CFileRender::SetVideoRenderOption(int32_t option)
{
    m_videoRender->SetDeinterlaceMode(option);
    return S_OK;
}

HRESULT CFileRender::GetSyncInfo(int64_t *clock, int64_t *position, int32_t *state)
{
    int64_t now = renderClockNow();
    int64_t pos = 0;
    GetCurrentPosition(&pos);
    const int32_t current = m_curPlayStatus.load();
    int32_t reported;
    if ((m_sourceKind == 1 || m_sourceKind == 7) && !m_bAudioOnly && m_playProperty.iEndMode == 1 &&
        current == PS_PLAY_COMPLETE) {
        const int64_t frame = std::max<int64_t>(m_videoRender->GetFrameDuration(), 100);
        now -= frame;
        pos -= frame;
        reported = PS_PLAYING;
    } else {
        reported = (current == 2 || current == 7 || current == 8 || current == 12 || current == 13) ? PS_PAUSED
                                                                                                  : PS_PLAYING;
    }
    if (clock)
        *clock = now;
    if (position)
        *position = pos;
    if (state)
        *state = reported;
    return S_OK;
}

HRESULT CFileRender::SetForceSyncInfo(int64_t clock, int64_t position, int32_t state)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetForceSyncInfo", [this, clock, position, state] { SetForceSyncInfo(clock, position, state); });
        return S_OK;
    }
    if (!CEngineClock::IsEngineClockSynced() || inFlight() || m_openState.load() == -2)
        return S_OK;
    m_expPlayStatus = state;
    m_bSoftSeek = m_curPlayStatus.load() == PS_PLAYING && state == PS_PLAYING;
    Seek(position, clock);
    m_bSoftSeek = false;
    return S_OK;
}

HRESULT CFileRender::IsLoaded(int32_t *loaded)
{
    if (!m_bDecode) {
        if (loaded)
            *loaded = 1;
        return S_OK;
    }
    if (onRenderThread()) {
        const bool ok = loadedTest();
        m_loadedResult = ok ? 1 : -1;
        if (loaded)
            *loaded = ok ? 1 : 0;
        m_bLoadedReady = true;
        return S_OK;
    }
    if (loaded)
        *loaded = 0;
    if (m_bHolding.load())
        return S_FALSE;
    if (m_bLoadedReady.load()) {
        if (loaded)
            *loaded = m_loadedResult.load() > 0 ? 1 : 0;
        m_bLoadedReady = false;
    } else if (m_loadedResult.load() != 0) {
        m_loadedResult = 0;
        post("CFileRender::IsLoaded", [this] { IsLoaded(nullptr); });
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// File details

int32_t CFileRender::GetFullInfo(FILE_INFO *info)
{
    if (!m_bDecode)
        return 0;
    if (onRenderThread()) {
        if (m_pSource && info && !inFlight())
            m_pSource->GetFileInfo(info);
        return 0;
    }
    CCallRecord trace(this, "CFileRender::GetFullInfo");
    if (!m_bAcceptCalls.load() || m_bHolding.load())
        return 1;
    return callOn([this, info] { return static_cast<HRESULT>(GetFullInfo(info)); }, "CFileRender::GetFullInfo");
}

HRESULT CFileRender::SetStream(int32_t videoIndex, int32_t audioIndex)
{
    addLine("videoIndex[%d] AudioIndex[%d]", videoIndex, audioIndex);
    if (m_bDecode && m_pSource && !inFlight())
        return m_pSource->SetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::GetStream(int32_t *videoIndex, int32_t *audioIndex)
{
    CCallRecord trace(this, "CFileRender::GetStream");
    if (m_bDecode && m_pSource && !inFlight())
        return m_pSource->GetStream(videoIndex, audioIndex) != 0 ? S_FALSE : S_OK;
    return S_OK;
}

HRESULT CFileRender::SetRefcount(int32_t value)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetRefcount", [this, value] { SetRefcount(value); });
        return S_OK;
    }
    resetRenderers(false, false);
    return S_OK;
}

HRESULT CFileRender::CheckOpened()
{
    return m_openState.load() == 2 && m_asyncRefCount.load() <= 0 ? S_OK : E_FAIL;
}

HRESULT CFileRender::GetStartTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_audioPosSample;
    return S_OK;
}

HRESULT CFileRender::GetBufferedTime(int64_t *time)
{
    if (CheckOpened() != S_OK || !time)
        return E_FAIL;
    *time = m_videoRender->GetShownSince();
    return S_OK;
}

HRESULT CFileRender::SetAlwaysOpen(int32_t flag)
{
    m_bAlwaysOpen = flag != 0;
    return S_OK;
}

void CFileRender::setCanOpenCallback(void *user, CanOpenCallback callback)
{
    m_pCanOpenUser = user;
    m_pfnCanOpen = callback;
}

void CFileRender::setVideoRenderFlag(bool flag)
{
    m_videoRender->SetVideoShown(flag);
}

int64_t CFileRender::currentVideoTime()
{
    return m_videoRender->GetCurrentPts();
}

int32_t CFileRender::openStateIfIdle() const
{
    return inFlight() ? 0 : m_openState.load();
}

void CFileRender::setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark)
{
    m_builtin[0] = openFailed;
    m_builtin[1] = audioOnly;
    m_builtin[2] = waterMark;
    m_videoRender->SetFailedPicture(openFailed);
    m_videoRender->SetAudioPicture(audioOnly);
    m_videoRender->SetWatermarkPicture(waterMark);
}

// ---------------------------------------------------------------------------------------------
// Preview modes and thumbnails

HRESULT CFileRender::SetVideoPreviewMode(tagVideoPreviewMode mode)
{
    if (!onRenderThread()) {
        m_requestedPreviewMode = mode;
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        addTaggedLine("CFileRender::SetVideoPreviewMode", "enMode[%d]", static_cast<int>(mode));
        m_videoRender->SetVideoShown(mode != VPM_NO_PICTURE);
        if (mode != m_previewMode.load() && !m_bAudioOnly) {
            m_previewMode = mode;
            m_videoRender->SetPreviewMode(mode);
            post("CFileRender::SetVideoPreviewMode", [this, mode] { SetVideoPreviewMode(mode); });
        }
        return S_OK;
    }
    if (isOpened()) {
        m_reopenState = 4;
        GetCurrentPosition(&m_reopenPos);
        CloseHelper(nullptr, false);
        OpenHelper(nullptr);
    }
    return S_OK;
}

void CFileRender::SetVideoPreviewModeForPlayList(tagVideoPreviewMode mode, bool reopen)
{
    m_requestedPreviewMode = mode;
    if (!onRenderThread())
        return;
    addTaggedLine("CFileRender::SetVideoPreviewModeForPlayList", "enMode[%d]", static_cast<int>(mode));
    m_videoRender->SetVideoShown(mode != VPM_NO_PICTURE);
    if (mode == m_previewMode.load() || m_bAudioOnly)
        return;
    m_previewMode = mode;
    m_videoRender->SetPreviewMode(mode);
    if (isOpened()) {
        m_reopenState = 4;
        GetCurrentPosition(&m_reopenPos);
        CloseHelper(nullptr, false);
        if (reopen)
            OpenHelper(nullptr);
    }
}

HRESULT CFileRender::GetVideoPreviewMode(int32_t *mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_requestedPreviewMode.load();
    return S_OK;
}

HRESULT CFileRender::SetVideoPreviewPicPath(const char16_t *path)
{
    const std::u16string text = path ? path : u"";
    addLine("pFile[%s]", narrow(text).c_str());
    bool folder = false;
    if (text.empty() || !pathExists(text, &folder) || folder)
        m_strPreviewPic = m_strDefaultPreviewPic;
    else
        m_strPreviewPic = text;
    return S_OK;
}

HRESULT CFileRender::EnableRealThumbnail(int32_t enable)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::EnableRealThumbnail", [this, enable] { EnableRealThumbnail(enable); });
        return S_OK;
    }
    m_bRealThumbnail = enable != 0;
    return S_OK;
}

HRESULT CFileRender::SetRealThumbnailSize(int32_t width, int32_t height)
{
    if (!onRenderThread()) {
        if (!m_bAcceptCalls.load())
            return S_FALSE;
        post("CFileRender::SetRealThumbnailSize", [this, width, height] { SetRealThumbnailSize(width, height); });
        return S_OK;
    }
    m_thumbWidth = width;
    m_thumbHeight = height;
    return S_OK;
}

HRESULT CFileRender::GetThumbnailFrame(void *destination, int32_t value)
{
    int64_t texture = 0;
    {
        std::lock_guard<std::mutex> guard(m_thumbLock);
        if (m_thumbQueue.empty())
            return S_FALSE;
        texture = m_thumbQueue.front();
        m_thumbQueue.pop_front();
    }
    if (!texture)
        return S_FALSE;
    std::shared_ptr<IVideoRender> renderer = m_pRenderer;
    if (!renderer)
        return S_FALSE;
    int32_t size = 0;
    renderer->PrepareRead(texture);
    renderer->ReadTexture(texture, nullptr, static_cast<uint8_t *>(destination), value, &size);
    renderer->ReleaseTexture(texture);
    return S_OK;
}

void CFileRender::wantedThumbnailSize(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_thumbWidth;
    if (height)
        *height = m_thumbHeight;
}

void CFileRender::setThumbnailTexture(int64_t texture, int32_t width, int32_t height)
{
    m_thumbTexture = texture;
    m_thumbTexWidth = width;
    m_thumbTexHeight = height;
}

void CFileRender::thumbnailTextureSize(int32_t *width, int32_t *height) const
{
    if (width)
        *width = m_thumbTexWidth;
    if (height)
        *height = m_thumbTexHeight;
}

size_t CFileRender::queuedThumbnails() const
{
    std::lock_guard<std::mutex> guard(m_thumbLock);
    return m_thumbQueue.size();
}

void CFileRender::queueThumbnail(int64_t texture)
{
    std::lock_guard<std::mutex> guard(m_thumbLock);
    m_thumbQueue.push_back(texture);
}

// ---------------------------------------------------------------------------------------------
// Timeline arithmetic

namespace filerender {

bool samePlayProperty(const PLAY_PROPERTY &a, const PLAY_PROPERTY &b)
{
    return a.llStartTime == b.llStartTime && a.llInPoint == b.llInPoint && a.llOutPoint == b.llOutPoint &&
           a.llDuration == b.llDuration && a.bLoop == b.bLoop && a.iEndMode == b.iEndMode &&
           a.bHoldLastFrame == b.bHoldLastFrame && a.bUseInOut == b.bUseInOut &&
           a.iPlayTimeType == b.iPlayTimeType && a.llPlayCount == b.llPlayCount;
}

// start + length without overflow
int64_t endOf(int64_t start, int64_t length)
{
    if (length > 0 && start > INT64_MAX - length)
        return INT64_MAX;
    if (length < 0 && start < INT64_MIN - length)
        return INT64_MIN;
    return start + length;
}

int64_t smallestPositive(std::initializer_list<int64_t> values)
{
    int64_t best = 0;
    for (int64_t v : values)
        if (v > 0 && (best == 0 || v < best))
            best = v;
    return best;
}

} // namespace filerender

int64_t CFileRender::playLength(const PLAY_PROPERTY &property)
{
    int64_t base = m_mediaDuration;
    base = std::max(base, m_audioRender->GetMaxEnd());
    base = std::max(base, m_videoRender->GetDuration());
    const int64_t length = m_trueDuration > 0 ? m_trueDuration : base;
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

void CFileRender::applyDuration(int64_t duration)
{
    if (duration <= 0)
        return;
    m_mediaDuration = duration;
    if (!m_bDecode || m_sourceKind == 2 || m_sourceKind == 3 || m_sourceKind == 4 || m_sourceKind == 6 ||
        inPreviewMode())
        m_videoRender->SetDuration(duration);
    if (m_playProperty.bUseInOut) {
        m_loopStart = m_playProperty.llInPoint;
        m_loopEnd = m_playProperty.llOutPoint;
    } else {
        m_loopStart = 0;
        m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration});
        if (m_playProperty.llDuration > 0 && m_playProperty.llDuration < m_loopEnd)
            m_loopEnd = m_playProperty.llDuration;
    }
}

void CFileRender::decideSeekLoop()
{
    const PLAY_PROPERTY &p = m_playProperty;
    m_bSeekLoop = ((p.bUseInOut && m_mediaDuration != p.llOutPoint - p.llInPoint) || inPreviewMode()) ? 1 : 0;
    if (m_pSource)
        m_pSource->SetSourceFlag(m_bSeekLoop ? 1 : 0);
}

void CFileRender::refreshPositions()
{
    m_playLength = playLength(m_playProperty);
    const int64_t end = endOf(m_playProperty.llStartTime, m_playLength);
    int64_t pos;
    if (m_programTime < 0 && m_curPlayStatus.load() <= PS_OPEN_FAILED)
        pos = 0;
    else if (m_bCompleted && m_playProperty.iPlayTimeType != 0)
        pos = end;
    else if (m_programTime < 0)
        pos = m_progressClock.GetTime(false);
    else
        pos = m_programTime - m_playProperty.llStartTime;
    m_timelinePos = pos;
    m_clampedPos = std::min(pos, end);
}

void CFileRender::doPlay(int64_t position, int64_t at)
{
    if (!m_bDecode) {
        setPlayStatus(PS_PLAYING);
        m_progressClock.Start(at);
        m_mediaClock.Start(at);
        return;
    }
    const int64_t start = m_playProperty.llStartTime;
    const int64_t lead = start > 0 ? start - kLead : start;
    const int64_t windowEnd = endOf(start, m_playProperty.llDuration);
    if (position >= lead && position < windowEnd && !m_pSource && !inFlight()) {
        if (m_curPlayStatus.load() != PS_OPENING)
            openAsync();
        return;
    }
    if (position >= lead && position < start && m_pSource)
        return;
    setPlayStatus(PS_PLAYING);
    if (m_pAudioQueue)
        m_audioRender->Play();
    if (m_pVideoQueue)
        m_videoRender->Play();
    m_progressClock.Start(at);
    m_mediaClock.Start(at);
    if (m_pSource && !inFlight())
        m_pSource->Play();
}

void CFileRender::doPause(int64_t position, int64_t at)
{
    if (!m_bDecode) {
        setPlayStatus(PS_PAUSED);
        m_progressClock.Pause(at);
        m_mediaClock.Pause(at);
        return;
    }
    const int64_t start = m_playProperty.llStartTime;
    const int64_t lead = start > 0 ? start - kLead : start;
    const int64_t windowEnd = endOf(start, m_playProperty.llDuration);
    if (position >= lead && position < windowEnd && !m_pSource && !inFlight()) {
        if (m_curPlayStatus.load() != PS_OPENING)
            openAsync();
        return;
    }
    setPlayStatus(PS_PAUSED);
    m_progressClock.Pause(at);
    if (isLive()) {
        m_mediaClock.Start(at);
        if (m_pAudioQueue)
            m_audioRender->Play();
        if (m_pVideoQueue)
            m_videoRender->Play();
    } else {
        m_mediaClock.Pause(at);
        if (m_pAudioQueue)
            m_audioRender->Pause();
        if (m_pVideoQueue)
            m_videoRender->Pause();
    }
    if (m_pSource && !inFlight())
        m_pSource->Play();
}

void CFileRender::resetRenderers(bool seek, bool clearLoops)
{
    m_videoRender->ResetParams(seek);
    m_audioRender->ResetParams(seek);
    if (!isLive()) {
        m_mediaClock.SetStartPosition(m_loopStart);
        m_mediaClock.Stop(0);
    }
    if (clearLoops) {
        m_progressClock.SetStartPosition(0);
        m_loopOffset = 0;
        m_loopIndex = 0;
    }
    if (isLive())
        m_progressClock.Stop(0);
    m_renderCount = 0;
    m_seekPos = 0;
}

void CFileRender::ExecSeek(int64_t filePosition, int64_t programPosition, int64_t at)
{
    if (isLive())
        return;
    CCallRecord trace(this, "CFileRender::ExecSeek", "FilePos[%ld]", static_cast<long>(filePosition));
    if (m_playProperty.bUseInOut)
        filePosition += m_playProperty.llInPoint;
    if (m_bCompleted) {
        m_bCompleted = false;
        m_videoRender->SetCompleted(false);
    } else if (m_bSoftSeek) {
        int64_t current = 0;
        GetCurrentPosition(&current);
        const int64_t ahead = at - renderClockNow();
        const int64_t expected = ahead >= 0 ? current + ahead : current;
        if (std::llabs(expected - programPosition) < 1000) {
            m_mediaClock.Seek(filePosition, at);
            m_progressClock.Seek(programPosition, at);
            return;
        }
    }
    const int32_t state = m_curPlayStatus.load();
    if (state != PS_PAUSING && state != PS_PAUSED) {
        m_progressClock.Pause(at);
        m_mediaClock.Pause(at);
    }
    m_mediaClock.Seek(filePosition, at);
    m_progressClock.Seek(programPosition, at);
    if (m_bDecode) {
        if (m_pVideoQueue) {
            m_videoRender->Pause();
            m_videoRender->Seek(filePosition);
        }
        if (m_pAudioQueue) {
            m_audioRender->Pause();
            m_audioRender->Seek(filePosition);
        }
        if (m_pSource)
            m_pSource->Seek(filePosition);
    }
    setPlayStatus(PS_SEEKING);
}

void CFileRender::seekToProgramTime(int64_t position, int64_t at)
{
    const int64_t start = std::max<int64_t>(m_playProperty.llStartTime, 0);
    const int64_t length = playLength(m_playProperty);
    const int64_t end = endOf(start, length);
    if (position >= 0 && position < start - kLead) {
        if (m_pSource && m_bDecode) {
            Close();
            m_closeRequested = 0;
        }
        return;
    }
    if (position < start) {
        if (m_pSource || !m_bDecode) {
            resetRenderers(true, true);
            ExecSeek(0, position, at);
            return;
        }
    } else if (position >= end) {
        playComplete();
        return;
    } else if (m_pSource || !m_bDecode) {
        const int64_t elapsed = std::min(position, end) - start;
        const int64_t range = m_loopEnd - m_loopStart;
        int64_t filePosition = position;
        if (range > 0 && m_loopStart >= 0 && m_loopEnd > 0 && elapsed >= 0) {
            m_loopIndex = static_cast<int32_t>(elapsed / range);
            m_loopOffset = m_loopIndex == 0 ? 0 : m_loopIndex * range;
            filePosition = elapsed % range;
        }
        ExecSeek(filePosition, position, at);
        return;
    }
    if (m_curPlayStatus.load() != PS_OPENING) {
        m_closeRequested = 0;
        openAsync();
    }
}

void CFileRender::seekLive(int64_t position, int64_t at)
{
    m_bCompleted = false;
    m_videoRender->SetCompleted(false);
    const int64_t start = m_playProperty.llStartTime;
    if (m_bDecode && m_programTime >= 0 &&
        (position < start || position > endOf(start, m_playProperty.llDuration))) {
        if (!canOpenNow()) {
            if (!m_bAlwaysOpen.load() && isOpened()) {
                Close();
                m_closeRequested = 0;
            }
            return;
        }
        if (!isOpened())
            openAsync();
    }
    const int32_t previous = m_curPlayStatus.load();
    if (position == 0) {
        if (m_pAudioQueue)
            m_audioRender->SetVolume(m_savedVolume);
        resetRenderers(false, true);
        if (previous == PS_PLAY_COMPLETE)
            setPlayStatus(PS_PAUSED, false);
    } else {
        m_progressClock.SetStartPosition(position);
        m_progressClock.Seek(position, at);
    }
    setPlayStatus(PS_SEEK_COMPLETE);
    if (previous == PS_PLAYING) {
        m_progressClock.Start(0);
        setPlayStatus(PS_PLAYING);
    } else {
        m_progressClock.Pause(0);
        setPlayStatus(PS_PAUSED);
    }
}

bool CFileRender::canOpenNow()
{
    return !m_pfnCanOpen || m_pfnCanOpen(m_pCanOpenUser, this);
}

void CFileRender::playComplete()
{
    if (m_bCompleted)
        return;
    m_bCompleted = true;
    m_videoRender->SetCompleted(true);
    doPause(m_progressPos, 0);
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        CEngineLog::logToHost("***********Notify File Play Complete, File Name = %s", narrow(m_strPath).c_str());
    }
    setPlayStatus(PS_PLAY_COMPLETE);
    if (m_bDecode) {
        if (m_programTime >= 0 && !m_bEncoding) {
            if (!isLive()) {
                Close();
                m_closeRequested = 0;
            } else if (!m_bAlwaysOpen.load() && m_pfnCanOpen && !m_pfnCanOpen(m_pCanOpenUser, this)) {
                Close();
                m_closeRequested = 0;
            }
        } else if (m_programTime < 0 && isLive() && m_pAudioQueue) {
            m_savedVolume = m_audioRender->GetVolume();
            m_audioRender->SetVolume(0);
        }
    }
    const int64_t range = m_loopEnd - m_loopStart;
    if (m_playProperty.iPlayTimeType == 2)
        m_loopIndex = static_cast<int32_t>(m_playProperty.llPlayCount);
    else if (m_playProperty.iPlayTimeType == 1 && range > 0)
        m_loopIndex = static_cast<int32_t>(m_playProperty.llDuration / range);
}

// ---------------------------------------------------------------------------------------------
// Loaded and hold tests

void CFileRender::endFlags(const PLAY_PROPERTY &property, int64_t position, bool forLoadedTest, bool *audioDone,
                           bool *videoDone)
{
    const bool opened = isOpened();
    const int64_t start = property.llStartTime;
    const int64_t liveEnd =
        endOf(start, forLoadedTest ? property.llDuration : playLength(property));
    bool audio = !m_pAudioQueue && opened && m_bDecode;
    if (m_pAudioQueue) {
        if (isLive())
            audio = position >= liveEnd;
        else
            audio = m_audioRender->IsEndOfStream() && m_audioRender->GetMaxEnd() <= position - m_loopOffset;
    }
    bool video = !m_pVideoQueue && opened && m_bDecode;
    if (m_pVideoQueue) {
        const int64_t videoEnd =
            (forLoadedTest && (isLive() || isPicture())) ? endOf(start, property.llDuration) : endOf(start, playLength(property));
        if (isLive() || isPicture())
            video = position >= videoEnd;
        else
            video = m_videoRender->IsFinished();
    }
    *audioDone = audio;
    *videoDone = video;
}

bool CFileRender::loadedTest()
{
    const PLAY_PROPERTY &p = m_playProperty;
    bool audioDone = false, videoDone = false;
    endFlags(p, m_progressPos, true, &audioDone, &videoDone);
    if (m_programTime >= 0 &&
        (m_programTime < p.llStartTime - kLead || m_programTime >= endOf(p.llStartTime, p.llDuration)))
        return true;
    const int32_t state = m_openState.load();
    if (state == -2 || state == -3 || (audioDone && videoDone) || m_loadTimedOut == -1 || !m_bAcceptCalls.load())
        return true;
    if (inFlight() || !isOpened())
        return false;
    if (isLive())
        return true;
    if (m_bAudioOnly && m_pAudioQueue && !audioDone && !m_audioRender->HasQueued())
        return false;
    if (m_pVideoQueue && !videoDone && !videoHasPicture())
        return false;
    return true;
}

bool CFileRender::videoHasPicture()
{
    return m_videoRender->HasFrame(true) || m_videoRender->CurrentPicture().texture != 0;
}

bool CFileRender::preFilter(const std::u16string &name)
{
    bool hold;
    if (m_closeRequested.load()) {
        hold = false;
    } else if (inFlight() || m_curPlayStatus.load() == PS_SEEKING) {
        hold = true;
    } else {
        const std::u16string l = lower(name);
        const bool playCall = l == u"cfilerender::pause" || l == u"cfilerender::play" || l == u"cfilerender::stop";
        if (!isOpened() || !playCall) {
            hold = false;
        } else {
            const PLAY_PROPERTY &p = m_playProperty;
            const int32_t state = m_openState.load();
            if (m_programTime >= 0 && m_programTime < p.llStartTime && !isLive())
                hold = true;
            else if (m_programTime >= 0 &&
                     (m_programTime < p.llStartTime - kLead || m_programTime >= endOf(p.llStartTime, p.llDuration)))
                hold = false;
            else if (state == -2 || state == -3 || m_loadTimedOut == -1 || !m_bAcceptCalls.load())
                hold = false;
            else if (inFlight() || !isOpened())
                hold = true;
            else if (isLive())
                hold = false;
            else if (m_bAudioOnly && m_pAudioQueue && !m_audioRender->HasQueued())
                hold = true;
            else if (m_pVideoQueue && !videoHasPicture())
                hold = true;
            else
                hold = false;
        }
    }
    m_bHolding = hold;
    return hold;
}

// ---------------------------------------------------------------------------------------------
// Play property of the render item

void CFileRender::setPlayProperty(const PLAY_PROPERTY &property)
{
    if (inFlight()) {
        m_playProperty = property;
        return;
    }
    const PLAY_PROPERTY old = m_playProperty;
    if (m_bDecode && m_pSource)
        m_pSource->SetPlayProperty(property);
    const int64_t oldLength = playLength(old);
    const int64_t newLength = playLength(property);
    if (old.iPlayTimeType == 0 && property.iPlayTimeType != 0) {
        if (newLength <= 0) {
            m_playProperty = property;
            return;
        }
        if (endOf(property.llStartTime, newLength) <= m_progressPos) {
            m_playProperty = property;
            playComplete();
            return;
        }
    }
    m_playProperty = property;
    if (!isLive() && m_sourceType != 0)
        decideSeekLoop();
    if (old.iPlayTimeType == property.iPlayTimeType) {
        if (property.bUseInOut) {
            m_loopStart = property.llInPoint;
            m_loopEnd = property.llOutPoint;
        } else {
            m_loopStart = 0;
            m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration, property.llDuration});
        }
    }
    if (m_sourceKind == 2)
        applyDuration(newLength);
    if (newLength > oldLength && m_bCompleted) {
        m_bCompleted = false;
        m_videoRender->SetCompleted(false);
        if (m_programTime < 0 && !isLive()) {
            if (m_curPlayStatus.load() != PS_PAUSED)
                doPlay(m_progressPos, 0);
            return;
        }
    }
    bool reseek = false;
    if (old.iPlayTimeType == property.iPlayTimeType && (m_programTime >= 0 || old.bUseInOut || property.bUseInOut)) {
        int64_t m = m_programTime;
        if (m < 0)
            GetCurrentPosition(&m);
        const int64_t oldEnd = endOf(old.llStartTime, oldLength);
        const int64_t oldLoopStart = old.bUseInOut ? old.llInPoint : 0;
        const int64_t newLoopStart = property.bUseInOut ? property.llInPoint : 0;
        const int64_t oldLoopEnd = old.bUseInOut ? old.llOutPoint : old.llDuration;
        const int64_t newLoopEnd = property.bUseInOut ? property.llOutPoint : property.llDuration;
        if (m >= old.llStartTime && m <= oldEnd) {
            if (old.llStartTime != property.llStartTime || oldLoopStart != newLoopStart)
                reseek = true;
            else if (oldLoopEnd != newLoopEnd) {
                const int64_t inOld = m - old.llStartTime;
                const bool insideBoth = inOld >= oldLoopStart && inOld < oldLoopEnd && inOld >= newLoopStart &&
                                        inOld < newLoopEnd;
                reseek = !insideBoth || (m_programTime < 0 && m_loopIndex > 0);
            }
        } else if (m_programTime >= 0) {
            auto inLead = [m](const PLAY_PROPERTY &p) {
                return m >= p.llStartTime - kLead && m <= endOf(p.llStartTime, p.llDuration);
            };
            reseek = inLead(old) != inLead(property);
        }
    }
    if (isLive()) {
        applyDuration(newLength);
        if (m_programTime >= 0 && m_pfnCanOpen) {
            const bool permitted = m_pfnCanOpen(m_pCanOpenUser, this);
            if (permitted && !isOpened()) {
                m_closeRequested = 0;
                openAsync();
            } else if (!permitted && !m_bAlwaysOpen.load() && isOpened()) {
                Close();
                m_closeRequested = 0;
            }
        }
    } else if (reseek && isOpened()) {
        m_execTime = m_progressClock.ToRenderClock(m_progressPos);
        seekToProgramTime((m_programTime >= 0 || property.iPlayTimeType != 0) ? m_progressPos : 0, m_execTime);
    }
}

// ---------------------------------------------------------------------------------------------
// Per-frame step

bool CFileRender::advance(int64_t position, IZorvaneRenderItem *item, const RenderItemProperties *state)
{
    if (inFlight())
        return false;
    const PLAY_PROPERTY property = item ? m_playProperty : PLAY_PROPERTY{0, 0, 0, 0x7fffffff, 0, 0, 0, 0, 0, 0};
    const int64_t length = playLength(property);
    const int64_t start = property.llStartTime;
    const int64_t end = endOf(start, length);
    const int32_t open = m_openState.load();

    // Automatic open
    if (!m_pSource && m_sourceKind != 0 && open == 0) {
        bool openNow = false;
        std::u16string path;
        {
            std::lock_guard<std::mutex> guard(m_nameLock);
            path = m_strPath;
        }
        const bool liveInput = m_sourceKind == 3 || m_sourceKind == 4 || m_sourceKind == 6 ||
                               (m_sourceKind == 1 && !isLocalPath(path));
        if (liveInput) {
            if (m_bAlwaysOpen.load())
                openNow = true;
            else if (m_programTime >= 0)
                openNow = m_pfnCanOpen && m_pfnCanOpen(m_pCanOpenUser, this);
            else
                openNow = position >= start && position < end;
        } else if (item) {
            // A length counted in plays of the media is not known before the first open: the
            // file opens from its lead time on (the item's own length bounds it when given)
            const int64_t openEnd =
                length > 0 ? end : (property.llDuration > 0 ? endOf(start, property.llDuration) : INT64_MAX);
            if (m_programTime >= 0)
                openNow = position >= start - kLead && position < openEnd;
            else
                openNow = length <= 0 || (position >= start && position < end);
        }
        if (openNow && !m_closeRequested.load() && m_bAcceptCalls.load())
            OpenHelper(nullptr);
        return false;
    }
    if (!isOpened())
        return false;

    // First step after an open: the source delivers, the first picture is held
    if (m_bStartPending) {
        CRenderItem *renderItem = item ? dynamic_cast<CRenderItem *>(item) : nullptr;
        const bool bound = renderItem && renderItem->current().destination;
        if ((m_sourceKind != 4 && m_sourceKind != 5 && m_sourceKind != 6) || bound) {
            if (m_bDecode) {
                if (isLive()) {
                    if (m_pAudioQueue)
                        m_audioRender->Play();
                    if (m_pVideoQueue)
                        m_videoRender->Play();
                } else {
                    if (m_pAudioQueue)
                        m_audioRender->Pause();
                    if (m_pVideoQueue)
                        m_videoRender->Pause();
                }
                if (m_pSource)
                    m_pSource->Play();
            }
            m_bStartPending = false;
        }
    }

    // End tests
    bool audioDone = false, videoDone = false;
    endFlags(property, position, false, &audioDone, &videoDone);
    const bool bothDone = audioDone && videoDone;

    // A stream that ended with an error closes the object
    if (m_bDecode && ((m_pAudioQueue && audioDone && m_audioRender->GetEndError() != 0) ||
                      (m_pVideoQueue && videoDone && m_videoRender->GetEndError() != 0))) {
        CloseHelper(nullptr, true);
        return false;
    }

    m_bLoaded = loadedTest();
    if (m_bLoaded && m_reopenState == 1) {
        std::u16string path;
        {
            std::lock_guard<std::mutex> guard(m_nameLock);
            path = m_strPath;
        }
        if (endsWith(lower(path), u".gif")) {
            if (m_expPlayStatus.load() == PS_PLAYING)
                doPlay(position, 0);
            else
                doPause(position, 0);
        } else {
            const int64_t target = m_reopenPos;
            m_reopenState = 0;
            Seek(target, 0);
        }
        m_reopenState = 0;
    }

    if (m_loadTimedOut == 0 && !m_bLoaded && m_openTime > 0 && renderClockNow() - m_openTime > m_loadTimeout)
        m_loadTimedOut = -1;

    const int32_t current = m_curPlayStatus.load();
    if (current == PS_PLAYING && bothDone && m_trueDuration == -1) {
        const int64_t measured = std::max(m_audioRender->GetMaxEnd(), m_videoRender->GetDuration());
        if (measured > 0) {
            m_trueDuration = measured;
            std::lock_guard<std::mutex> guard(m_nameLock);
            CEngineLog::logToHost("FileRender  File=%s TrueDuration=%08lld, Video=%08lld, Audio=%08lld",
                                  narrow(m_strPath).c_str(), static_cast<long long>(m_trueDuration),
                                  static_cast<long long>(m_videoRender->GetDuration()),
                                  static_cast<long long>(m_audioRender->GetMaxEnd()));
        }
        if (property.bUseInOut) {
            m_loopStart = property.llInPoint;
            m_loopEnd = property.llOutPoint;
        } else {
            m_loopStart = 0;
            m_loopEnd = smallestPositive({m_mediaDuration, m_trueDuration, length});
        }
    }

    // Completion by count
    if (!isLive() && property.iPlayTimeType != 0 && (current == PS_PLAYING || current == PS_BUFFERING) &&
        !m_bCompleted) {
        const bool wholeFile = m_programTime < 0 && !property.bUseInOut;
        if (property.iPlayTimeType == 1 && wholeFile && m_mediaDuration > 0 && length % m_mediaDuration == 0) {
            if (bothDone && m_loopIndex >= length / m_mediaDuration - 1) {
                playComplete();
                return false;
            }
        } else if (property.iPlayTimeType == 2 && wholeFile) {
            if (bothDone && m_loopIndex >= property.llPlayCount - 1) {
                playComplete();
                return false;
            }
        } else if (position >= end) {
            playComplete();
            return false;
        }
    } else if (isLive() && property.iPlayTimeType != 0 && !m_bCompleted &&
               (current == PS_PLAYING || current == PS_BUFFERING) && position >= end) {
        playComplete();
        return false;
    }

    // Delayed start
    if (m_expPlayStatus.load() == PS_PLAYING && current != PS_SEEKING && current != PS_PAUSING &&
        current != PS_PLAYING && current != PS_STOPING && start > 0 && position >= start && !m_bCompleted) {
        doPlay(position, 0);
        return false;
    }

    // Network streams running dry
    std::u16string path;
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        path = m_strPath;
    }
    if ((m_sourceType == 3 || m_sourceType == 4) && path.find(u"NDI:") == std::u16string::npos && m_pSource &&
        m_bDecode && !isPicture() && !m_bCompleted) {
        if (current == PS_BUFFERING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
            m_bufferedBytes = std::max<int64_t>(videoBytes, 0) + std::max<int64_t>(audioBytes, 0);
            const bool audioWaits = m_pAudioQueue && !audioDone && !m_audioRender->HasQueued();
            const bool videoWaits = m_pVideoQueue && !videoDone && !m_videoRender->HasFrame(false);
            const bool short_ = m_bufferedBytes < 512000 && !m_pSource->IsBufferFull();
            if (!(audioWaits || videoWaits || short_)) {
                if (m_expPlayStatus.load() == PS_PLAYING)
                    doPlay(position, 0);
                else
                    doPause(position, 0);
            }
            return false;
        }
        if (current != PS_SEEKING && current != PS_PAUSING) {
            int64_t videoBytes = 0, audioBytes = 0;
            m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
            const bool empty = videoBytes <= 0 && audioBytes <= 0;
            const bool behind = (m_pAudioQueue && !audioDone && m_audioRender->GetLag() > 1000) ||
                                (m_pVideoQueue && !videoDone && m_videoRender->GetLag() > 1000);
            if (empty && behind) {
                if (m_pAudioQueue)
                    m_audioRender->Pause();
                if (m_pVideoQueue)
                    m_videoRender->Pause();
                m_mediaClock.Pause(0);
                if (isLive())
                    m_progressClock.Pause(0);
                setPlayStatus(PS_BUFFERING);
                return false;
            }
        }
    }

    // Looping
    if (!isLive() && current == PS_PLAYING) {
        const int64_t range = m_loopEnd - m_loopStart;
        if (m_bSeekLoop) {
            int64_t loops = 0;
            const int64_t diff = std::min(position, end) - start;
            if (range > 0 && m_loopStart >= 0 && diff >= 0)
                loops = diff / range;
            if (!property.bUseInOut && !bothDone && loops > m_loopIndex)
                --loops;
            if (loops != m_loopIndex) {
                m_loopIndex = static_cast<int32_t>(loops);
                m_loopOffset = loops == 0 ? 0 : loops * range;
                setPlayStatus(PS_LOOPED);
                resetRenderers(true, false);
                m_execTime = m_progressClock.ToRenderClock(position);
                const bool timeline = m_programTime >= 0 || property.iPlayTimeType != 0;
                if (!timeline) {
                    // The own timeline restarts with the media: so does the loop count.
                    m_loopIndex = 0;
                    m_loopOffset = 0;
                }
                ExecSeek(0, timeline ? position : 0, m_execTime);
                return false;
            }
        } else if (bothDone) {
            if (m_programTime < 0) {
                const int64_t expect = m_loopOffset + m_trueDuration;
                m_execTime = m_progressClock.ToRenderClock(expect);
                const int64_t now = m_progressClock.GetTime(false);
                std::lock_guard<std::mutex> guard(m_nameLock);
                CEngineLog::logToHost("FileRender  File=%s ResetParam, Current: %lld, expect: %lld, diff: %lld",
                                      narrow(m_strPath).c_str(), static_cast<long long>(now),
                                      static_cast<long long>(expect), static_cast<long long>(now - expect));
            } else {
                m_execTime = m_progressClock.ToRenderClock(position);
            }
            m_progressClock.Pause(m_execTime);
            setPlayStatus(PS_LOOPED);
            resetRenderers(false, false);
            m_bLoopRestart = true;
            setPlayStatus(PS_SEEKING);
            return true;
        }
    }

    // A seek settles once the renderers have data again
    if (current == PS_SEEKING) {
        if (m_bDecode && !m_bCompleted) {
            const bool videoReady = !m_pVideoQueue || m_videoRender->IsNotSeeking();
            const bool audioReady = !m_pAudioQueue || m_audioRender->IsNotSeeking() || m_audioRender->HasQueued();
            if (!videoReady || !audioReady)
                return false;
        }
        setPlayStatus(PS_SEEK_COMPLETE);
        if (position < start - kLead) {
            setPlayStatus(PS_OPENED);
        } else if (position < end) {
            if (m_bLoopRestart) {
                m_bLoopRestart = false;
                m_loopOffset += m_trueDuration > 0 ? m_trueDuration : m_mediaDuration;
                ++m_loopIndex;
            }
            const int32_t expected = m_expPlayStatus.load();
            if (expected == PS_STOPED) {
                setPlayStatus(PS_STOPED);
                m_expPlayStatus = PS_PAUSED;
            } else if (expected == PS_PLAYING) {
                if (m_bEncoding && m_pAudioQueue) {
                    const int64_t remaining = end - position;
                    m_audioRender->SetPlayWindow(property.llInPoint,
                                                 property.llInPoint + std::min(m_loopEnd - m_loopStart, remaining));
                }
                doPlay(position, m_execTime);
            } else {
                doPause(position, m_execTime);
            }
        } else if (m_expPlayStatus.load() == PS_PLAYING) {
            playComplete();
        }
        return false;
    }

    // Paused at the end of a stream file
    if (current == PS_PAUSED && !isLive() && m_sourceKind == 1 && !m_bAudioOnly && property.iPlayTimeType != 0 &&
        property.iEndMode == 1 && !m_bCompleted && m_pVideoQueue && m_videoRender->IsFinished() &&
        length - m_timelinePos < m_loopEnd - m_loopStart)
        playComplete();
    (void)state;
    return false;
}

// ---------------------------------------------------------------------------------------------
// IFileRender

void CFileRender::SetFlag(bool) {}

void CFileRender::SetRenderer(const std::shared_ptr<IVideoRender> &renderer, IZorvaneAudioMixer *mixer)
{
    m_pRenderer = renderer;
    // The mixer stays alive while this object holds it, also past the engine's end
    if (mixer != m_pAudioMixer) {
        if (mixer)
            mixer->AddRef();
        IZorvaneAudioMixer *previous = m_pAudioMixer;
        m_pAudioMixer = mixer;
        if (previous)
            previous->Release();
    }
    m_videoRender->SetRenderer(renderer);
}

void CFileRender::SetCallback(IVideoPlayerCallback *callback)
{
    m_pCallback = callback;
}

void CFileRender::SetAcceptCalls(bool accept)
{
    m_bAcceptCalls = accept;
}

bool CFileRender::GetAcceptCalls()
{
    return m_bAcceptCalls.load();
}

void CFileRender::RunPendingCalls(bool *hadCalls)
{
    if (hadCalls)
        *hadCalls = queuedCount() > 0;
    PerformPending();
}

bool CFileRender::preparePicture(IZorvaneRenderItem *item, const RenderItemProperties *state, int32_t seeking)
{
    const int32_t status = m_curPlayStatus.load();
    if (status == PS_OPEN_FAILED || status == PS_BUFFERING)
        return false;
    if (!isLive() && !isPicture() && m_bEncoding && m_encodeMode == 1) {
        const uint32_t begin = tickNow();
        while (m_curPlayStatus.load() == PS_PLAYING && !m_bCompleted && m_bEncoding &&
               !m_videoRender->HasFrame(false) && tickNow() - begin < 500)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool newPicture = false;
    const bool waiting = m_videoRender->PrepareFrame(m_timelinePos, m_ptsPos, m_playProperty, m_loopOffset, item,
                                                     state, seeking != 0, &newPicture, m_frameRenderClock,
                                                     m_frameRenderPeriod);
    const bool ready = waiting || newPicture;
    if (m_sourceType == 3 && !m_bAudioOnly && ready && !m_bHadFrame)
        m_mediaClock.SetTimeNow(m_videoRender->GetPosition());
    m_bHadFrame = ready;
    if (m_videoRender->GetWidth() > 0 && m_videoRender->GetHeight() > 0) {
        m_width = m_videoRender->GetWidth();
        m_height = m_videoRender->GetHeight();
    }
    return ready;
}

void CFileRender::Update(IZorvaneRenderItem *item, int64_t programTime, int32_t seeking, int32_t enabled,
                         const RenderItemProperties *state, bool *redraw, int64_t renderClock, int32_t framePeriod)
{
    const uint32_t begin = tickNow();
    bool redrawOut = false;
    m_frameRenderClock = renderClock;
    m_frameRenderPeriod = framePeriod;
    (void)enabled;

    // Sound device binding
    if (m_bBindPending && m_pAudioQueue && !inFlight() && m_openState.load() != 0 && m_pAudioMixer) {
        auto *mixer = static_cast<CAudioMixer *>(m_pAudioMixer);
        if (m_boundDevice == kNoDevice)
            mixer->InputCancelBind(this);
        else
            mixer->InputBindOutputStream(this, m_boundDevice,
                                         reinterpret_cast<const float(*)[32]>(m_deviceDescriptor.get()));
        m_bBindPending = false;
    }

    bool prepared = false;
    const bool firstOfFrame = !m_bFirstUpdateDone;
    if (firstOfFrame || isLive()) {
        bool skip = false;
        if (firstOfFrame) {
            m_bFirstUpdateDone = 1;
            m_bDrawnThisFrame = false;
        }
        if (!isLive() && !m_bAlwaysOpen.load()) {
            if (!item)
                skip = true;
            else
                m_programTime = programTime;
        } else if (item) {
            if (m_bAudioEnabled.load() && m_audioRender->IsMuted())
                m_audioRender->SetMute(false);
            m_programTime = programTime;
        } else if (!m_audioRender->IsMuted()) {
            m_audioRender->SetMute(true);
        }
        if (!skip) {
            if (isOpened() && !inFlight())
                refreshPositions();
            auto mediaPosition = [this]() {
                if (isLive())
                    return m_mediaClock.GetTime(false);
                int64_t pos = m_timelinePos;
                if (m_loopOffset <= pos)
                    pos -= m_loopOffset;
                return pos + m_loopStart;
            };
            m_ptsPos = mediaPosition();
            m_progressPos = m_programTime != -1 ? m_programTime : m_progressClock.GetTime(false);
            if (item && state) {
                m_itemLook = state->videoProperty;
                if (!samePlayProperty(state->playProperty, m_playProperty))
                    setPlayProperty(state->playProperty);
            }
            m_videoRender->SetRenderItem(item);
            if (!inFlight()) {
                if (m_bDumpRequested.load() && item) {
                    buildStatusDump();
                    m_bDumpRequested = 0;
                }
                if (isOpened() && !m_bAudioOnly && !m_bDrawnThisFrame) {
                    prepared = preparePicture(item, state, seeking);
                    if (prepared) {
                        m_bDrawnThisFrame = true;
                        if (item)
                            redrawOut = true;
                    }
                }
                if (isOpened() && m_curPlayStatus.load() == PS_PLAYING &&
                    ((m_sourceKind == 7 && m_videoRender->Is60Fps()) ||
                     (m_sourceKind == 1 && m_pVideoQueue && m_videoRender->IsFinished())))
                    redrawOut = true;
            }
            if (advance(m_progressPos, item, state)) {
                refreshPositions();
                m_ptsPos = mediaPosition();
                if (isOpened() && !m_bAudioOnly && preparePicture(item, state, seeking)) {
                    prepared = true;
                    m_bDrawnThisFrame = true;
                }
            }
        }
    }

    if (m_bRedrawThisFrame || redrawOut) {
        redrawOut = true;
        m_bRedrawThisFrame = true;
        m_videoRender->MarkRedraw();
    }
    if (redraw)
        *redraw = redrawOut || (redraw && *redraw);

    const uint32_t now = tickNow();
    if (now - m_updateWindowStart >= 1000) {
        m_updateWindowStart = now;
        m_maxUpdateTime = 0;
    }
    m_maxUpdateTime = std::max(m_maxUpdateTime, now - begin);
    if (prepared)
        ++m_frameCount;
}

bool CFileRender::Draw(IZorvaneRenderItem *item, int64_t time, const RenderItemProperties *parentItem,
                       CRenderTarget *target)
{
    const int32_t open = m_openState.load();
    if ((open != 2 && open != -2) || inFlight() || !item)
        return false;
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    const RenderItemProperties &state = renderItem->current();
    if (m_bAudioOnly && target && dynamic_cast<CRenderTarget *>(state.destination) != target)
        return false;
    const uint32_t begin = tickNow();
    ++m_renderCount;
    const int64_t length = playLength(state.playProperty);

    ItemDrawParams params;
    params.alpha = m_itemLook.alpha;
    params.bright = m_itemLook.brightness;
    params.contrast = m_itemLook.contrast;
    params.saturation = m_itemLook.saturation;
    params.feather = m_itemLook.feather;
    params.circleCorner = m_itemLook.cornerRadius;
    params.leftClip = m_itemLook.clipLeft;
    params.rightClip = m_itemLook.clipRight;
    params.upClip = m_itemLook.clipTop;
    params.downClip = m_itemLook.clipBottom;
    params.fileAlpha = state.alphaChannel;
    params.noBars = state.ratioNoBars;
    params.aspect = state.ratio;
    if (params.aspect == 0.0f && m_height.load() > 0)
        params.aspect = static_cast<float>(m_width.load()) * (m_sampleAspect > 0 ? m_sampleAspect : 1.0f) /
                        static_cast<float>(m_height.load());
    params.barColor = state.ratioColor;
    params.matteOn = state.matteEnabled;
    params.matteColor = state.matteColor;
    params.matteRange = state.matteRange;
    params.coverOn = state.coverEnabled;
    params.coverReverse = state.coverReversed;
    params.coverTexture = renderItem->CoverTexture();
    params.foreColorOn = state.foreColorEnabled;
    params.foreColor = state.foreColor;
    params.mapOn = state.mapEnabled;
    params.mapTexture = renderItem->MapTexture();
    params.presetLook = state.hdrToSdr;
    params.horMirror = state.horMirror;
    params.verMirror = state.verMirror;
    params.clipStretch = state.clipStretch;
    params.ratioMode = state.ratioEnabled ? (state.ratioMode ? state.ratioMode : 1) : 0;
    params.darkCompensateOn = state.darkCompensate;
    params.darkCompensateColor = state.darkCompColor;
    if (parentItem)
        params.alpha *= parentItem->videoProperty.alpha;

    // Volume of the item, scaled by the program's item when asked
    if (m_pAudioQueue && state.reserved != -1) {
        int32_t volume = state.reserved;
        if (m_bVolumeByProgram && parentItem && parentItem->reserved >= 0)
            volume = volume * parentItem->reserved / 100;
        if (volume >= 0 && volume != m_audioRender->GetVolume())
            m_audioRender->SetVolume(volume);
    }

    int64_t position;
    if (time == -1)
        position = m_timelinePos - (m_playProperty.iPlayTimeType == 0 ? m_loopOffset : 0);
    else
        position = time - state.playProperty.llStartTime;
    PointRect sourceQuad = state.sourceRect;
    if (inPreviewMode())
        sourceQuad = PointRect{};
    PLAY_PROPERTY record = state.playProperty;
    record.llDuration = length;
    m_videoRender->Draw(position, &params, sourceQuad, state.destinationRect, record, state.visible != 0,
                        state.waterMark != 0, m_loopOffset, item, open);
    if (m_videoRender->GetWidth() > 0 && m_videoRender->GetHeight() > 0) {
        m_imageWidth = m_videoRender->GetWidth();
        m_imageHeight = m_videoRender->GetHeight();
    }
    const uint32_t now = tickNow();
    if (now - m_drawWindowStart >= 1000) {
        m_drawWindowStart = now;
        m_maxDrawTime = 0;
    }
    m_maxDrawTime = std::max(m_maxDrawTime, now - begin);
    return true;
}

void CFileRender::EndFrame()
{
    m_bRedrawThisFrame = false;
    m_bFirstUpdateDone = 0;
}

float CFileRender::GetFileFPS()
{
    return m_fileFps.load();
}

bool CFileRender::OnDeviceLost()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load()) {
            if (m_pRenderer && m_thumbTexture)
                m_pRenderer->ReleaseTexture(m_thumbTexture);
            m_thumbTexture = 0;
            m_thumbTexWidth = m_thumbTexHeight = 0;
            return true;
        }
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceLost", [this] { OnDeviceLost(); });
        return true;
    }
    if (m_pRenderer && m_thumbTexture)
        m_pRenderer->ReleaseTexture(m_thumbTexture);
    m_thumbTexture = 0;
    m_thumbTexWidth = m_thumbTexHeight = 0;
    const int32_t open = m_openState.load();
    if (m_bDecode && m_pSource && (open == 2 || open == -2)) {
        m_pSource->OnDeviceLost();
        m_videoRender->ReleaseTextures();
    }
    --m_asyncRefCount;
    return true;
}

bool CFileRender::OnDeviceReset()
{
    if (!onFileThread()) {
        if (!m_threadStarted.load())
            return true;
        ++m_asyncRefCount;
        postFile("CFileRender::OnDeviceReset", [this] { OnDeviceReset(); });
        return true;
    }
    const int32_t open = m_openState.load();
    if (m_pSource && (open == 2 || open == -2))
        m_pSource->OnDeviceReset();
    --m_asyncRefCount;
    return true;
}

bool CFileRender::IsAudioOnly()
{
    return m_pAudioQueue && !m_pVideoQueue;
}

bool CFileRender::IsSeeking()
{
    return m_curPlayStatus.load() == PS_SEEKING;
}

bool CFileRender::IsSeekDone()
{
    bool done;
    const int32_t state = m_curPlayStatus.load();
    if (state == PS_CLOSING || state == PS_CLOSED)
        done = true;
    else if (inFlight())
        done = false;
    else if (m_bCompleted || isLive())
        done = true;
    else if (m_pAudioQueue && !(m_audioRender->IsNotSeeking() || m_audioRender->HasQueued()))
        done = false;
    else if (m_pVideoQueue && !m_videoRender->IsNotSeeking())
        done = false;
    else
        done = state != PS_SEEKING;
    m_bSeekDone = done;
    return done;
}

void CFileRender::GetProgramVolume(int32_t *volume)
{
    if (volume)
        *volume = m_programVolume;
}

void CFileRender::SetAudioVolume(int32_t volume)
{
    if (!onRenderThread() && !onFileThread()) {
        addTaggedLine("CFileRender::SetAudioVolume", "iVolume[%d]", volume);
        if (m_bAcceptCalls.load())
            post("CFileRender::SetAudioVolume", [this, volume] { SetAudioVolume(volume); });
        return;
    }
    m_audioVolume = volume;
    m_programVolume = volume;
    if (m_pAudioQueue && volume >= 0)
        m_audioRender->SetVolume(volume);
}

bool CFileRender::IsAudioEnabled()
{
    return m_bAudioEnabled.load();
}

void CFileRender::SetAudioEnabled(bool on)
{
    m_bAudioEnabled = on;
    m_audioRender->SetMute(!on);
}

bool CFileRender::IsVideoEnabled()
{
    return m_bVideoEnabled.load();
}

void CFileRender::SetVideoEnabled(bool on)
{
    m_bVideoEnabled = on;
    m_videoRender->SetVideoShown(on);
}

void CFileRender::GetPlayLength(int64_t *length)
{
    if (length)
        *length = playLength(m_playProperty);
}

void CFileRender::BeginEncode(int32_t mode, int64_t duration)
{
    m_encodeMode = mode;
    m_bEncoding = true;
    const PLAY_PROPERTY &p = m_playProperty;
    if (p.bUseInOut)
        duration = p.llOutPoint - p.llInPoint;
    if (p.iPlayTimeType == 1 && p.llDuration < duration)
        duration = p.llDuration;
    m_audioRender->SetCatchUp(false);
    if (!isLive())
        m_audioRender->SetPlayWindow(p.llInPoint, p.llInPoint + duration);
}

void CFileRender::EndEncode()
{
    m_bEncoding = false;
    if (!isLive())
        m_audioRender->SetCatchUp(true);
}

void CFileRender::ShiftClocks(int64_t delta)
{
    m_progressClock.Shift(delta);
    m_mediaClock.Shift(delta);
}

void CFileRender::UpdateFPS()
{
    const uint32_t now = tickNow();
    if (m_fpsTime == 0 || now == m_fpsTime)
        m_fileFps = static_cast<float>(m_frameCount);
    else
        m_fileFps = static_cast<float>(static_cast<int>(m_frameCount * 1000.0 / (now - m_fpsTime) + 0.5));
    m_fpsTime = now;
    m_frameCount = 0;
}

void CFileRender::EnableDecode(bool on)
{
    m_bDecode = on;
}

void CFileRender::EnableRender(bool on)
{
    m_bRender = on;
    m_videoRender->SetRenderEnabled(on);
}

HRESULT CFileRender::BindAudioDevice(int32_t device, const void *descriptor)
{
    std::shared_ptr<uint8_t> copy;
    if (device != kNoDevice) {
        copy.reset(new (std::nothrow) uint8_t[4096], std::default_delete<uint8_t[]>());
        if (!copy) {
            CEngineLog::logToHost("fileRender BindAudioDevice failed");
            return E_FAIL;
        }
        if (descriptor)
            std::memcpy(copy.get(), descriptor, 4096);
        else
            std::memset(copy.get(), 0, 4096);
    }
    auto store = [this, device, copy] {
        m_boundDevice = device;
        if (copy)
            std::memcpy(m_deviceDescriptor.get(), copy.get(), 4096);
        m_bBindPending = true;
    };
    if (onRenderThread())
        store();
    else
        post("CFileRender::BindAudioDevice", store);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Status dump

void CFileRender::buildStatusDump()
{
    std::string text;
    char line[512];
    auto add = [&](const char *format, auto... values) {
        std::snprintf(line, sizeof(line), format, values...);
        text += line;
    };
    const PLAY_PROPERTY &p = m_playProperty;
    add("%-15s = %lld\r\n", "RenderTimes", static_cast<long long>(m_renderCount));
    text += "\r\n";
    add("%-15s = %d/%d(ms)\r\n", "Start/Render", static_cast<int>(m_maxUpdateTime), static_cast<int>(m_maxDrawTime));
    add("%-15s = %0.3f\r\n", "FileFPS", static_cast<double>(m_fileFps.load()));
    add("%-15s = %d\r\n", "AsyncRefCount", m_asyncRefCount.load());
    add("%-15s = (%lld_%lld-%lld_%lld)\r\n", "PlayProperty", static_cast<long long>(p.llStartTime),
        static_cast<long long>(p.llInPoint), static_cast<long long>(p.llOutPoint), static_cast<long long>(p.llDuration));
    add("%-15s = %s\r\n", "PlayStatus", stateName(m_curPlayStatus.load()));
    if (p.iPlayTimeType != 0)
        add("%-15s = (Times:%lld_Now:%ld)\r\n", "PlayLoop", static_cast<long long>(p.llPlayCount),
            static_cast<long>(m_loopIndex));
    else
        add("%-15s = (Loop:%d_Now:%ld)\r\n", "PlayLoop", 1, static_cast<long>(m_loopIndex));
    add("%-15s = %lld\r\n", "TrueDuration", static_cast<long long>(m_trueDuration));
    add("%-15s = %lld\r\n", "SeekPos", static_cast<long long>(m_seekPos));
    add("%-15s = %d/%d\r\n", "Loaded/Seeked", m_bLoaded ? 1 : 0, m_bSeekDone ? 1 : 0);
    add("%-15s = %lld\r\n", "PgsClock", static_cast<long long>(m_progressPos));
    add("%-15s = %lld\r\n", "PtsClock", static_cast<long long>(m_ptsPos));
    add("%-15s = %lld(ms)\r\n", "MaxEffectTime", static_cast<long long>(m_maxEffectTime));
    text += "\r\n";
    std::u16string dump = CTextConv::toUtf16(text.c_str());
    if (m_pSource && m_bDecode) {
        dump += m_pSource->GetStatusText();
        dump += u"\r\n";
        int64_t videoBytes = -1, audioBytes = -1;
        m_pSource->GetQueueBytes(&videoBytes, &audioBytes);
        if (m_pVideoQueue) {
            if (videoBytes != -1) {
                std::snprintf(line, sizeof(line), "%-15s = %d(byte)\r\n", "DemuxData", static_cast<int>(videoBytes));
                dump += CTextConv::toUtf16(line);
            }
            dump += m_videoRender->GetStatusText();
            if (m_pAudioQueue) {
                std::snprintf(line, sizeof(line), "%-15s = %lld(ms)\r\n", "A-V",
                              static_cast<long long>(m_audioRender->GetPosition() - m_videoRender->GetCurrentPts()));
                dump += CTextConv::toUtf16(line);
            }
        }
        if (m_pAudioQueue)
            dump += m_audioRender->GetStatusText(static_cast<int32_t>(std::max<int64_t>(audioBytes, 0)));
    }
    if (dump.size() > 8192)
        dump.resize(8192);
    std::lock_guard<std::mutex> guard(m_dumpLock);
    m_strDump = dump;
}
