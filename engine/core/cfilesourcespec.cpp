#include "cfilesourcespec.h"

#include "filerenderutils.h"

#include "cenginelog.h"
#include "engine/render/cimagedecoder.h"
#include "engine/playback/cmediasourceregistry.h"
#include "engine/render/cmemoryimage.h"
#include "engine/playback/cvideocapturedecoder.h"
#include "engine/playback/ffplayer.h"

#include <initializer_list>

using namespace filerender;

namespace {
bool hasOneOfExtensions(const std::u16string &path, std::initializer_list<const char16_t *> extensions)
{
    const std::u16string l = lower(path);
    for (const char16_t *ext : extensions)
        if (endsWith(l, ext))
            return true;
    return false;
}

// Init, then the file as the source's sink and the renderer; false when Init failed.
template <typename Source> bool fileSourceReady(Source *source, const CFileSourceSpec::Context &context)
{
    if (!source->Init())
        return false;
    source->setSink(context.sink);
    source->setRenderer(context.renderer);
    return true;
}
} // namespace

bool CFileSourceSpec::hasPictureExtension(const std::u16string &path)
{
    return hasOneOfExtensions(path, {u".jpg", u".jpeg", u".bmp", u".png", u".tif", u".tiff", u".ico"});
}

bool CFileSourceSpec::hasAudioExtension(const std::u16string &path)
{
    return hasOneOfExtensions(path, {u".mp3", u".wma", u".rm", u".wav", u".midi", u".ape", u".flac"});
}

bool CFileSourceSpec::isLocalPath(const std::u16string &path)
{
    // Stream addresses the stream source plays live (udp, tcp, rtp) are no files either
    for (const char16_t *marker : {u"http://", u"https://", u"rtmp://", u"rtsp://", u"ftp://", u"mms://", u"udp://",
                                   u"tcp://", u"rtp://", u"NDI:", u"DEVICE:", u"DECKLINK:"})
        if (path.find(marker) != std::u16string::npos)
            return false;
    return true;
}

void CFileSourceSpec::setPath(const std::u16string &path)
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_path = path;
}

std::u16string CFileSourceSpec::path() const
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    return m_path;
}

bool CFileSourceSpec::pathContains(const char16_t *text) const
{
    std::lock_guard<std::mutex> guard(m_nameLock);
    return m_path.find(text) != std::u16string::npos;
}

void CFileSourceSpec::setFedPicture(int32_t width, int32_t height, bool live, bool pushMode)
{
    setImageSize(width, height);
    m_live = live;
    m_pushMode = pushMode;
}

void CFileSourceSpec::setMapImage(const std::u16string &eventName, const std::u16string &mapName, HWND window)
{
    m_eventName = eventName;
    m_mapName = mapName;
    m_mapWindow = window;
}

void CFileSourceSpec::setScreenCapture(HWND window, RECT rect, int32_t fps, int32_t monitorIndex)
{
    m_window = window;
    m_rect = rect;
    m_fps = fps;
    m_monitorIndex = monitorIndex;
}

void CFileSourceSpec::setImageSize(int32_t width, int32_t height)
{
    m_imageWidth = width;
    m_imageHeight = height;
}

CBaseInputSource *CFileSourceSpec::create(const Context &context, bool *opened) const
{
    *opened = false;
    const std::u16string path = this->path();
    if (context.preview) {
        auto *source = new CImageDecoder;
        if (!fileSourceReady(source, context)) {
            source->Release();
            return nullptr;
        }
        source->SetHardwareDecoding(context.hardwareDecoding);
        *opened = source->Open(context.previewPicture);
        return source;
    }
    switch (context.kind) {
    case 1: {
        auto *source = new FFPlayer;
        if (!fileSourceReady(source, context))
            return source;
        source->setThreadIds(context.fileThreadId, context.renderThreadId);
        source->SetHardwareDecoding(context.hardwareDecoding);
        *opened = source->Open(path.c_str());
        return source;
    }
    case 2: {
        auto *source = new CImageDecoder;
        if (!fileSourceReady(source, context))
            return source;
        source->SetHardwareDecoding(context.hardwareDecoding);
        *opened = source->Open(path);
        return source;
    }
    case 3: {
        auto *source = new CVideoCaptureDecoder;
        if (!fileSourceReady(source, context))
            return source;
        *opened = source->Open(m_deviceIndex, narrow(path).c_str());
        return source;
    }
    case 4: {
        auto *source = new CMemoryImage;
        if (!fileSourceReady(source, context))
            return source;
        source->setOwner(context.callback);
        source->SetFileObject(context.file);
        *opened = source->Open(path, m_imageWidth, m_imageHeight, 60000, m_live, m_pushMode);
        return source;
    }
    default: {
        CMediaSourceRegistry::Opener opener = CMediaSourceRegistry::opener(context.kind);
        if (!opener) {
            CEngineLog::logToHost("CFileRender: no source is registered for kind %d (%s)", context.kind,
                                  narrow(path).c_str());
            return nullptr;
        }
        MediaSourceRequest request;
        request.kind = context.kind;
        request.path = path;
        request.deviceIndex = m_deviceIndex;
        request.width = m_imageWidth;
        request.height = m_imageHeight;
        request.live = m_live;
        request.pushMode = m_pushMode;
        request.eventName = m_eventName;
        request.mapName = m_mapName;
        request.window = context.kind == 5 ? m_mapWindow : m_window;
        request.rect = m_rect;
        request.fps = m_fps;
        request.monitorIndex = m_monitorIndex;
        request.hardwareDecoding = context.hardwareDecoding;
        request.renderer = context.renderer;
        request.sink = context.sink;
        request.callback = context.callback;
        request.fileThreadId = context.fileThreadId;
        request.renderThreadId = context.renderThreadId;
        CBaseInputSource *source = opener(request);
        *opened = source != nullptr;
        return source;
    }
    }
}
