#include "model/project/preplan/zpreplancreation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QHash>
#include <QSet>

#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zprojectstatus.h"
#include "model/project/preplan/zpreplanproject.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/media/zmediatypes.h"

namespace zpreplancreation {

constexpr int PreplanType = MT_PrePlan;
const QString NoClone = QStringLiteral("{nullptr_guid}");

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

st_PreplanMediaStru newRecord(const QString &name, const QString &guid, int dataType, int createType)
{
    st_PreplanMediaStru record;
    record.name = name;
    record.resourceid = guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
    record.dataType = dataType;
    record.createType = createType;
    record.cloneFrom.clear();
    return record;
}

// Fresh layer and file GUIDs; clone ids through one map per program. Picture files named in the
// map take their still.
void freshenLayers(ZDataPack program, const QHash<QString, ZMediaItemBase *> &stills)
{
    QHash<QString, QString> cloneIds;
    for (const ZDataPack &list : program.children()) {
        for (ZDataPack layer : list.children()) {
            layer.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
            for (ZDataPack child : layer.children()) {
                if (ZMediaItemBase *still = stills.value(child.value(QStringLiteral("guid")).toString())) {
                    child.setValue(QStringLiteral("type"), 4);
                    child.setValue(QStringLiteral("name"), still->name());
                    child.setValue(QStringLiteral("resourceid"), still->guid());
                    if (child.value(QStringLiteral("endMode")).toInt() == 1)
                        child.setValue(QStringLiteral("endMode"), 0);
                    if (child.value(QStringLiteral("playMode")).toInt() == 2) {
                        child.setValue(QStringLiteral("playMode"), 0);
                        child.setValue(QStringLiteral("endMode"), 4);
                    }
                    child.setValue(QStringLiteral("enableTimeCut"), false);
                }
                child.setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid());
                const QString cloneId = child.value(QStringLiteral("cloneID"), NoClone).toString();
                if (cloneId == NoClone)
                    continue;
                if (!cloneIds.contains(cloneId))
                    cloneIds.insert(cloneId, ZSafeObjectRegistry::createGuid());
                child.setValue(QStringLiteral("cloneID"), cloneIds.value(cloneId));
            }
        }
    }
}

// The group index after the item last chosen in the media container; -1 (the end) with none.
int afterChosenItem()
{
    const int chosen = ZMediaManager::instance()->insertIndex();
    return chosen >= 0 ? chosen + 1 : -1;
}

ZPrePlanMediaItem *addThroughCommand(const st_PreplanMediaStru &record, ZMediaGroup *group, int index)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("PrePlan"));
    record.pack(pack);
    return runAddPreplanEx(group ? group->guid() : QString(), pack, index);
}

} // namespace zpreplancreation

ZPrePlanMediaItem *createPrePlanMediaItem(ZMediaGroup *group, const st_PreplanMediaStru &record, int index)
{
    auto *item = new ZPrePlanMediaItem(record.resourceid, record.programs, record.name, group, record.createType);
    item->bindKvShortcut(record.kvshortcut);
    if (record.isusing)
        ZMediaManager::instance()->setCurrentRealPrePlan(item);
    item->setShortcut(record.shortcut);
    st_PreplanMediaStru *own = item->preplanRecord();
    own->dataType = record.dataType;
    item->setInvokeType(record.invokeType);
    item->setUsed(record.used);
    own->timeCodeSnd = record.timeCodeSnd;
    own->timeCodeOffset = record.timeCodeOffset;
    own->timeCodeLoop = record.timeCodeLoop;
    own->timeCodeLoopPeroid = record.timeCodeLoopPeroid;
    own->inDuration = record.inDuration;
    own->outDuration = record.outDuration;
    if (!record.cloneFrom.isEmpty()) {
        auto *source = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(record.cloneFrom));
        if (!source || !item->setCloneSource(source))
            item->setCloneSource(nullptr);
    }
    if (ZProjectStatus::isOpen() && !item->cloneSource()
        && (record.createType == 1 || record.createType == 2))
        item->bindFreeKvShortcut();
    if (group) {
        group->addChild(item, index, false);
        if (!group->isVisible())
            item->ZCoreMediaUser::releaseAllCores();
    }
    return item;
}

ZPrePlanMediaItem *createMainKvPrePlan(const QString &guid, const QList<ZProgramItem *> &programs, const QString &name,
                                       ZMediaGroup *group, int createType)
{
    ZDataPack stored;
    stored.setName(QStringLiteral("Programs"));
    ZDataPack merged = ZProgramItem::mergeProgramsPack(programs, name);
    if (merged.isValid() && !merged.isEmpty())
        stored.appendChild(merged);
    auto *item = new ZPrePlanMediaItem(guid, stored, name, group, createType);
    if (group) {
        group->addChild(item, -1, false);
        if (!group->isVisible())
            item->ZCoreMediaUser::releaseAllCores();
    }
    item->setDataType(0);
    if (!item->cloneSource() && (createType == 1 || createType == 2))
        item->bindFreeKvShortcut();
    return item;
}

ZPrePlanMediaItem *createPrePlan(const QString &guid, const QList<ZDataPack> &programs, const QString &name,
                                 int dataType, int createType, ZMediaGroup *group, bool throughCommand)
{
    st_PreplanMediaStru record = zpreplancreation::newRecord(name, guid, dataType, createType);
    const int switchLength = ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen"));
    record.inDuration = switchLength;
    record.outDuration = switchLength;
    for (const ZDataPack &program : programs) {
        ZDataPack copy = program.clone();
        copy.setValue(QStringLiteral("from"), record.resourceid);
        record.programs.appendChild(copy);
    }
    if (throughCommand)
        return zpreplancreation::addThroughCommand(record, group, -1);
    return qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record));
}

ZPrePlanMediaItem *createPrePlanFromProgram(ZProgramItem *program, const QString &name, ZMediaGroup *group,
                                            int dataType, int createType)
{
    if (!program)
        return nullptr;
    st_PreplanMediaStru record = zpreplancreation::newRecord(name, QString(), dataType, createType);
    ZDataPack copy = program->bindData().clone();
    copy.setValue(QStringLiteral("name"), name);
    zpreplancreation::freshenLayers(copy, {});
    record.programs.appendChild(copy);
    ZPrePlanMediaItem *made = zpreplancreation::addThroughCommand(record, group, zpreplancreation::afterChosenItem());
    if (made)
        made->refreshThumbnail();
    return made;
}

ZDataPack stageProgramPack(ZStageItem *stage, const QString &name, const QString &preplanGuid, int dataType,
                           int createType)
{
    QList<ZProgramItem *> shown = stage ? stage->programList() : QList<ZProgramItem *>();
    if (shown.isEmpty())
        return ZDataPack::nullPack();
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZMediaManager *media = ZMediaManager::instance();
    QHash<QString, ZMediaItemBase *> stills;
    if (createType == 2) {
        // Media replaced by a still in a picture KV
        const int pictureModeTypes = ZMediaKinds::kindsWith(ZMediaKindInfo::PictureModeStill);
        QHash<QString, ZMediaItemBase *> byCloneId;
        for (ZProgramItem *program : qAsConst(shown)) {
            if (!registry->isAlive(program))
                continue;
            for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
                if (!registry->isAlive(file) || !(file->mediaType() & pictureModeTypes))
                    continue;
                ZMediaItemBase *still = nullptr;
                const QString cloneId = file->cloneID();
                if (cloneId == zpreplancreation::NoClone) {
                    still = media->saveKVPicture(file);
                } else {
                    still = byCloneId.value(cloneId);
                    if (!still) {
                        still = media->saveKVPicture(file);
                        if (still)
                            byCloneId.insert(cloneId, still);
                    }
                }
                if (still)
                    stills.insert(file->guid(), still);
            }
        }
    }
    ZProgramItem *first = shown.takeFirst();
    ZDataPack merged = first->merge(shown, false, dataType == 1);
    merged.setValue(QStringLiteral("name"), name);
    merged.setValue(QStringLiteral("from"), preplanGuid);
    merged.setValue(QStringLiteral("bIsZeta"), isZetaStageObject(stage));
    zpreplancreation::freshenLayers(merged, stills);
    return merged;
}

ZPrePlanMediaItem *createPrePlanFromStage(ZStageItem *stage, const QString &name, ZMediaGroup *group, int dataType,
                                          int createType, int openMode, const QString &guid)
{
    if (!stage)
        return nullptr;
    st_PreplanMediaStru record = zpreplancreation::newRecord(name, guid, dataType, createType);
    record.invokeType = openMode;
    const ZDataPack merged = stageProgramPack(stage, name, record.resourceid, dataType, createType);
    if (merged.isValid())
        record.programs.appendChild(merged);
    const int switchLength = ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen"));
    record.inDuration = switchLength;
    record.outDuration = switchLength;
    return zpreplancreation::addThroughCommand(record, group, zpreplancreation::afterChosenItem());
}

QString uniquePrePlanName(int kind, bool mainKv, const QString &wanted)
{
    using namespace zpreplancreation;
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

QPixmap takeStageThumbnail()
{
    if (!ZProjectStatus::isOpen())
        return QPixmap();
    const QString folder = ZPrePlanProject::folder();
    if (folder.isEmpty())
        return QPixmap();
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage =
        ZStageManager::instance()->findStage(real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    if (!stage)
        return QPixmap();
    const QString path = QDir(folder).filePath(QStringLiteral("__prepan.jpg"));
    QPixmap picture;
    // What the stage's files show, cut to where they lie
    if (stage->captureContent(path, 0, 320, 240))
        picture.load(path);
    QFile::remove(path);
    return picture;
}
