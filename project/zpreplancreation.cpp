#include "zpreplancreation.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include "st_preplanmediastru.h"
#include "zconfiger.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstageobjects.h"

namespace {

constexpr int PreplanType = 0x20000;
const QString NullCloneId = QStringLiteral("{nullptr_guid}");

QString translated(const char *text)
{
    return QCoreApplication::translate("ZPrePlanMediaItem", text);
}

QSet<QString> preplanNames()
{
    QSet<QString> names;
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(PreplanType))
        names.insert(item->info().name);
    return names;
}

QString firstFree(const QString &base, const QSet<QString> &names)
{
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

} // namespace

ZPrePlanMediaItem *createPrePlanFromStage(ZStageItem *stage, const QString &name, ZMediaGroup *group, int kind,
                                          int pictureOption, int openMode, const QString &guid)
{
    Q_UNUSED(pictureOption)
    if (!stage)
        return nullptr;
    st_PreplanMediaStru record;
    record.name = name;
    record.resourceid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    record.invokeType = openMode;
    const QList<ZProgramItem *> shown = stage->programList();
    if (!shown.isEmpty()) {
        ZDataPack pack = shown.first()->bindData().clone();
        pack.setValue(QStringLiteral("name"), name);
        pack.setValue(QStringLiteral("from"), record.resourceid);
        pack.setValue(QStringLiteral("bIsZeta"), isZetaStageObject(stage));
        QHash<QString, QString> cloneIds;
        for (ZDataPack list : pack.children()) {
            for (ZDataPack layer : list.children()) {
                layer.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
                for (ZDataPack child : layer.children()) {
                    child.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
                    const QString cloneId = child.value(QStringLiteral("cloneID"), NullCloneId).toString();
                    if (cloneId == NullCloneId)
                        continue;
                    if (!cloneIds.contains(cloneId))
                        cloneIds.insert(cloneId, ZSafeObjectRegistry::createGuid());
                    child.setValue(QStringLiteral("cloneID"), cloneIds.value(cloneId));
                }
            }
        }
        record.programs.appendChild(pack);
    }
    const int switchLength = ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen"));
    record.inDuration = switchLength;
    record.outDuration = switchLength;
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record));
    if (preplan)
        preplan->setDataType(kind);
    return preplan;
}

QString uniquePrePlanName(int kind, bool mainKv, const QString &wanted)
{
    const QSet<QString> names = preplanNames();
    if (kind != 0) {
        const QString base = mainKv ? translated("主KV") : kind == 1 ? translated("节目") : translated("子节目");
        return firstFree(base, names);
    }
    const QString base = mainKv ? translated("主KV") : translated("预案");
    const QString name = wanted.isEmpty() ? base + QStringLiteral("1") : wanted;
    if (names.isEmpty())
        return name;
    if (wanted.isEmpty() || names.contains(wanted))
        return firstFree(base, names);
    return wanted;
}
