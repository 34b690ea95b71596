#include "actions/commands/cmdfilelookup.h"
#include "base/core/zshowengine.h"
#include "model/show/zprogramitem.h"

#include <QLocale>

#include "model/show/zprogfilecorereplacer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {

ZProgramFileItemBase *findFileItem(const QString &guid)
{
    return dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
}

ZProgramLayerItem *findLayer(const QString &guid)
{
    return dynamic_cast<ZProgramLayerItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

ZProgramItem *findProgramItem(const QString &guid)
{
    return dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

QVariant ownAgreedClock()
{
    return QVariant(qint64(ZShowEngine::correctClock(2)));
}

ZProgramFileItemBase *fileItemPreparedForPreedit(const QString &guid)
{
    ZProgramFileItemBase *file = findFileItem(guid);
    if (!file)
        return nullptr;
    prepareForPreedit({file});
    return findFileItem(guid);
}

void prepareForPreedit(const QList<ZProgramFileItemBase *> &files)
{
    ZProgramItem *program = nullptr;
    if (ZStageManager *stages = StageManagerGetter()) {
        if (ZStageItem *stage = stages->findStage(ZStageIds::PreeditStage))
            program = stage->mainProgram();
    }
    ZProgFileCoreReplacer::packReplace(files, program);
}

QString pointRectToShortText(const PointRect &rect)
{
    QStringList parts;
    for (const PointD &corner : rect.pt)
        parts << QString::number(corner.x, 'g', QLocale::FloatingPointShortest)
              << QString::number(corner.y, 'g', QLocale::FloatingPointShortest);
    return parts.join(QLatin1Char(','));
}

QVariant pointRectArg(const PointRect &rect)
{
    return pointRectToShortText(rect);
}

PointRect pointRectOfArg(const QVariant &text)
{
    return pointRectFromString(text.toString());
}

} // namespace CmdImpl
