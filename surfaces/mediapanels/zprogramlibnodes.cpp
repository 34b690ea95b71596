#include "surfaces/mediapanels/zprogramlibnodes.h"

#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace zprogramlib {

const QString KVFolderGuid = QStringLiteral("{70A9AC15-202B-45C7-9183-E3028301B86D}");

bool isKVFolder(const ZMediaNode *node)
{
    return node && qobject_cast<const ZMediaGroup *>(node) && node->guid() == KVFolderGuid;
}

bool isKVKind(const ZMediaNode *node)
{
    if (!node)
        return false;
    if (qobject_cast<const ZMediaGroup *>(node))
        return isKVFolder(node);
    return isKVFolder(node->parentNode());
}

ZMediaNode *liveNode(const QString &guid)
{
    if (guid.isEmpty())
        return nullptr;
    return dynamic_cast<ZMediaNode *>(ZSafeObjectRegistry::instance()->find(guid));
}

ZStageItem *workingStage()
{
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    return ZStageManager::instance()->findStage(real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
}

} // namespace zprogramlib
