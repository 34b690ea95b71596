#include "base/core/zshowengine.h"

#include <QtGlobal>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "base/core/iengineaccess.h"

namespace zshowengine {

IVideoPlayerCOM *s_player = nullptr;
bool s_installed = false;

template <class T>
ZEngineRef<T> hold(T *object)
{
    if (!object)
        return ZEngineRef<T>();
    object->AddRef();
    return ZEngineRef<T>(object);
}

} // namespace zshowengine

IVideoPlayerCOM *ZShowEngine::player()
{
    if (zshowengine::s_installed)
        return zshowengine::s_player;
    IEngineAccess *loader = engineAccess();
    return loader ? loader->engine() : nullptr;
}

void ZShowEngine::setPlayer(IVideoPlayerCOM *player)
{
    zshowengine::s_player = player;
    zshowengine::s_installed = true;
}

void ZShowEngine::clearInstalled()
{
    zshowengine::s_player = nullptr;
    zshowengine::s_installed = false;
}

int64_t ZShowEngine::correctClock(int framesAhead)
{
    if (!zshowengine::s_installed) {
        IEngineAccess *loader = engineAccess();
        return loader ? loader->correctClock(framesAhead) : 0;
    }
    IVideoPlayerCOM *engine = player();
    if (!engine)
        return 0;
    int64_t time = 0;
    // Without a usable multi-host network the lead is 0.
    engine->GetAlignedFrameTime(0, &time);
    return time;
}

int64_t ZShowEngine::clockNow()
{
    int64_t time = 0;
    if (IVideoPlayerCOM *engine = player())
        engine->GetClockTime(&time);
    return time;
}

ZEngineRef<IZorvaneProgram> ZShowEngine::programOps(IZorvaneProgram *program)
{
    return zshowengine::hold(program);
}

ZEngineRef<IZorvaneMedia> ZShowEngine::mediaOps(IZorvaneMedia *media)
{
    return zshowengine::hold(media);
}

ZEngineRef<IZorvaneRenderItem> ZShowEngine::renderItemOps(IZorvaneRenderItem *item)
{
    return zshowengine::hold(item);
}

bool ZShowEngine::isFileObject(IZorvaneMedia *media)
{
    return dynamic_cast<IZorvaneFile *>(media) != nullptr;
}
