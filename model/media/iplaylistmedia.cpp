#include "model/media/iplaylistmedia.h"

#include <memory>

#include "base/core/zinstalledhook.h"

ZMediaItemBase *IPlayListMaker::makePlayList(const QString &, const QString &)
{
    return nullptr;
}

ZMediaItemBase *IPlayListMaker::makePlayList(const QString &, const st_PlayListParam &, ZMediaGroup *)
{
    return nullptr;
}

namespace {
using PlayListMakerHook = ZInstalledHook<std::unique_ptr<IPlayListMaker>>;
} // namespace

IPlayListMaker *playListMaker()
{
    return PlayListMakerHook::object();
}

void installPlayListMaker(IPlayListMaker *maker)
{
    PlayListMakerHook::install(std::unique_ptr<IPlayListMaker>(maker));
}
