#include "crendersourceopeners.h"

#include "engine/core/cenginelog.h"
#include "cmapimage.h"
#include "engine/playback/cmediasourceregistry.h"
#include "cscreencapture.h"
#include "cspoutimage.h"
#include "engine/core/ivideorender.h"
#include "sequenceframes.h"

#include <string>

namespace crendersourceopeners {
// Frees a source that could not be prepared or opened.
CBaseInputSource *discard(CBaseInputSource *source)
{
    source->Close();
    source->Release();
    return nullptr;
}

std::string narrowName(const std::u16string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
} // namespace crendersourceopeners

void CRenderSourceOpeners::registerAll()
{
    CMediaSourceRegistry::registerOpener(kMapImage, &CRenderSourceOpeners::openMapImage);
    CMediaSourceRegistry::registerOpener(kScreenCapture, &CRenderSourceOpeners::openScreenCapture);
    CMediaSourceRegistry::registerOpener(kSequenceFrames, &CRenderSourceOpeners::openSequenceFrames);
    CMediaSourceRegistry::registerOpener(kSpoutImage, &CRenderSourceOpeners::openSpoutImage);
}

CBaseInputSource *CRenderSourceOpeners::openMapImage(const MediaSourceRequest &request)
{
    auto *source = new CMapImage;
    if (!source->Init())
        return crendersourceopeners::discard(source);
    source->setSink(request.sink);
    if (!source->Open(request.path, request.eventName, request.mapName, request.window)) {
        CEngineLog::logDebug("CMapImage: cannot open %s", crendersourceopeners::narrowName(request.path).c_str());
        return crendersourceopeners::discard(source);
    }
    return source;
}

CBaseInputSource *CRenderSourceOpeners::openScreenCapture(const MediaSourceRequest &request)
{
    auto *source = new CScreenCapture;
    if (!source->Init())
        return crendersourceopeners::discard(source);
    source->setSink(request.sink);
    const RectI rect{request.rect.left, request.rect.top, request.rect.right, request.rect.bottom};
    if (!source->Open(request.path, request.window, rect, request.fps, request.monitorIndex)) {
        CEngineLog::logDebug("CScreenCapture: cannot open %s (monitor %d)",
                             crendersourceopeners::narrowName(request.path).c_str(), request.monitorIndex);
        return crendersourceopeners::discard(source);
    }
    return source;
}

CBaseInputSource *CRenderSourceOpeners::openSequenceFrames(const MediaSourceRequest &request)
{
    auto *source = new SequenceFrames;
    if (!source->Init())
        return crendersourceopeners::discard(source);
    source->setSink(request.sink);
    source->setRenderer(request.renderer);
    source->setThreadIds(request.fileThreadId, request.renderThreadId);
    source->SetHardwareDecoding(request.hardwareDecoding);
    if (!source->Open(request.path, request.fileThreadId)) {
        CEngineLog::logDebug("SequenceFrames: cannot open %s", crendersourceopeners::narrowName(request.path).c_str());
        return crendersourceopeners::discard(source);
    }
    // A rate below 1 is refused by the source, which keeps its own
    source->SetFrameRate(request.fps);
    return source;
}

CBaseInputSource *CRenderSourceOpeners::openSpoutImage(const MediaSourceRequest &request)
{
    auto *source = new CSpoutImage;
    if (!source->Init())
        return crendersourceopeners::discard(source);
    source->setSink(request.sink);
    source->setRenderer(request.renderer);
    if (!source->Open(request.path, request.width, request.height, request.waitLimit, request.live))
        return crendersourceopeners::discard(source);
    return source;
}
