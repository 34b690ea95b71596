// The outputs' side of what the media library reads of them (IMediaOutputs).
#include "model/media/imediaoutputs.h"
#include "model/stage/zmodelstageinit.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"

namespace {

class MediaOutputs : public IMediaOutputs
{
public:
    IZorvaneRenderItem *renderItem(ZRenderRectBase *rect) const override { return rect ? rect->renderItem() : nullptr; }

    bool keyPictureSource(ZProgramFileItemBase *file, ZKeyPictureSource *source) const override
    {
        if (!file || !source)
            return false;
        source->media = file->mediaItem();
        ZRenderRectBase *rect = file->renderRect();
        if (!rect || !ZRenderRectManager::instance()->renderRectExisted(rect) || !rect->renderItem()
            || !rect->info().srcObj)
            return false;
        source->object = rect->info().srcObj;
        source->target = rect->dstRect();
        source->part = rect->srcRect();
        return true;
    }

    QList<PointRect> localScreenRegions() const override
    {
        QList<PointRect> regions;
        ZMonitorManager *monitors = ZMonitorManager::instance();
        if (!monitors)
            return regions;
        QList<ZMonitorItem *> screens;
        for (ZMonitorItem *monitor : monitors->monitorList()) {
            if (!monitor || monitor->isRemote())
                continue;
            QList<ZMonitorItem *> onMonitor;
            monitors->screensOfMonitor(monitor, onMonitor, false);
            for (ZMonitorItem *screen : qAsConst(onMonitor)) {
                if (!screens.contains(screen))
                    screens.append(screen);
            }
        }
        for (ZMonitorItem *screen : qAsConst(screens))
            regions.append(screen->getInfo().position);
        return regions;
    }
};

} // namespace

void installMediaOutputsPart()
{
    installMediaOutputs(new MediaOutputs);
}
