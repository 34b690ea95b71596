#include "model/stage/zstageobjects.h"

#include "model/stage/zstageitem.h"

namespace zstageobjects {

bool stageIs(const QObject *object, const QString &a, const QString &b)
{
    const auto *stage = qobject_cast<const ZStageItem *>(object);
    if (!stage)
        return false;
    const QString id = stage->guid();
    return id.compare(a, Qt::CaseInsensitive) == 0 || id.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace zstageobjects

bool isRealStageObject(const QObject *object)
{
    return zstageobjects::stageIs(object, ZStageIds::OutputStage, ZStageIds::ZetaOutputStage);
}

bool isPreeditStageObject(const QObject *object)
{
    return zstageobjects::stageIs(object, ZStageIds::PreeditStage, ZStageIds::ZetaPreeditStage);
}

bool isZetaStageObject(const QObject *object)
{
    return zstageobjects::stageIs(object, ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage);
}
