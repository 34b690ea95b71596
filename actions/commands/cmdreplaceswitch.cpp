#include "actions/commands/cmdreplaceswitch.h"

#include <QPointer>

#include "actions/commands/cmdfilelookup.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {

ReplaceSwitchSettings ReplaceSwitchSettings::read()
{
    ZConfiger *config = ZConfiger::instance();
    ReplaceSwitchSettings settings;
    settings.realMode = config->getConfigBool(QStringLiteral("RealMode"));
    settings.batchReplacing = config->getConfigBool(QStringLiteral("RT_BatchReplacing"));
    settings.length = config->getConfigInt64(QStringLiteral("SwitchEffLen"));
    return settings;
}

bool sharesEngineObject(ZProgramFileItemBase *file)
{
    ZMediaItemBase *media = file ? file->mediaItem() : nullptr;
    if (!media || !file->coreObj())
        return false;
    return media->usersOfCore(file->coreObj()).size() > 1;
}

void queueReplaceFade(ZRenderRectBase *rect, int flag, qint64 length, const std::function<void()> &onFinished)
{
    if (!rect)
        return;
    rect->setSwitchFlag(flag);
    QPointer<ZRenderRectBase> live(rect);
    RenderCutControllerGetter()->startCut(rect, length, [live, onFinished] {
        if (live)
            live->setSwitchFlag(0);
        if (onFinished)
            onFinished();
    });
}

void removeFileByGuid(const QString &guid)
{
    ZProgramFileItemBase *file = findFileItem(guid);
    if (ZProgramLayerItem *layer = file ? file->layer() : nullptr)
        layer->removeFileItem(file, true);
}

} // namespace CmdImpl
