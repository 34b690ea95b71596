#include "zshowengine.h"

#include <QtGlobal>

#include "ivideoplayercom.h"
#include "izorvanemedia.h"
#include "izorvaneprogram.h"
#include "izorvanerenderitem.h"
#include "zvideoplayerloader.h"

namespace zshowengine {

IVideoPlayerCOM *s_player = nullptr;
bool s_installed = false;

template <class T>
ZEngineRef<T> query(IUnknown *object, const GUID &iid)
{
    if (!object)
        return ZEngineRef<T>();
    void *answer = nullptr;
    // Some engine objects answer success without writing: only a written pointer counts.
    if (object->QueryInterface(iid, &answer) < 0 || !answer)
        return ZEngineRef<T>();
    return ZEngineRef<T>(static_cast<T *>(answer));
}

} // namespace zshowengine

IVideoPlayerCOM *ZShowEngine::player()
{
    if (zshowengine::s_installed)
        return zshowengine::s_player;
    ZVideoPlayerLoader *loader = ZVideoPlayerLoader::instance();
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
        ZVideoPlayerLoader *loader = ZVideoPlayerLoader::instance();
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

ZEngineRef<IZorvaneProgramOps> ZShowEngine::programOps(IZorvaneProgram *program)
{
    return zshowengine::query<IZorvaneProgramOps>(program, IID_ZProgramOps);
}

ZEngineRef<IZorvaneMediaOps> ZShowEngine::mediaOps(IUnknown *media)
{
    return zshowengine::query<IZorvaneMediaOps>(media, IID_ZMediaOps);
}

ZEngineRef<IZorvaneRenderItemOps> ZShowEngine::renderItemOps(IZorvaneRenderItem *item)
{
    return zshowengine::query<IZorvaneRenderItemOps>(item, IID_ZRenderItemOps);
}

bool ZShowEngine::isFileObject(IUnknown *media)
{
    return bool(zshowengine::query<IUnknown>(media, IID_ZFileObject));
}
