#include "model/show/zprogramlotteryitem.h"
#include "model/show/zmodelshowinit.h"

#include <QThread>

#include "engine/core/izorvanemedia.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediaitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace zprogramlotteryitem {
// Lets the new object draw its first picture before it plays.
constexpr int SettleMs = 30;

} // namespace zprogramlotteryitem

ZGlobalInitializer::FileItemCreator lotteryFileItemCreator()
{
    return [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
        return new (std::nothrow) ZProgramLotteryItem(guid, media);
    };
}

void ZProgramLotteryItem::setLotteryDisplayMode(int mode)
{
    st_ProgramFileInfoStru *r = &changedRecord();
    if (r->lotteryDisplayMode == mode)
        return;
    r->lotteryDisplayMode = mode;
    ZMediaItemBase *media = mediaItem();
    if (!media)
        return;
    IZorvaneMedia *previous = coreObj();
    IZorvaneMedia *fresh = createCore(media, 0);
    if (!fresh) {
        // Keep showing the previous object.
        setCoreObj(previous);
        return;
    }
    for (ZRenderRectBase *rect : getRenderRectList()) {
        rect->setSource(fresh);
        rect->update(false);
    }
    QThread::msleep(zprogramlotteryitem::SettleMs);
    if (playState() == PS_PAUSED)
        pause(0);
    else
        play(0);
    if (previous && previous != fresh)
        releaseCore(media, previous);
}

void ZProgramLotteryItem::applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes)
{
    setLotteryDisplayMode(record.lotteryDisplayMode);
    ZProgramSingleFileItem::applyFileInfo(record, withTimes);
}
