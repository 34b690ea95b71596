#include "zpreplanmediaitem.h"

#include "st_preplanmediastru.h"
#include "st_programfileinfostru.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zmsgengine.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"

ZPrePlanMediaItem::ZPrePlanMediaItem(std::unique_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZCorelessNode<ZMediaItemBase>(std::shared_ptr<st_MediaInfoStru>(std::move(info)), parent)
{
}

st_PreplanMediaStru *ZPrePlanMediaItem::preplanRecord()
{
    return dynamic_cast<st_PreplanMediaStru *>(&info());
}

const st_PreplanMediaStru *ZPrePlanMediaItem::preplanRecord() const
{
    return dynamic_cast<const st_PreplanMediaStru *>(&info());
}

int ZPrePlanMediaItem::inDuration() const
{
    const st_PreplanMediaStru *record = preplanRecord();
    return record ? record->inDuration : 0;
}

int ZPrePlanMediaItem::outDuration() const
{
    const st_PreplanMediaStru *record = preplanRecord();
    return record ? record->outDuration : 0;
}

void ZPrePlanMediaItem::setTimeCodeSend(bool send, qint64 offset)
{
    if (st_PreplanMediaStru *record = preplanRecord()) {
        record->timeCodeSnd = send;
        record->timeCodeOffset = offset;
    }
}

void ZPrePlanMediaItem::setTimeCodeLoop(bool loop, qint64 period)
{
    if (st_PreplanMediaStru *record = preplanRecord()) {
        record->timeCodeLoop = loop;
        record->timeCodeLoopPeroid = period;
    }
}

namespace zpreplanmediaitem {
// Every "file" pack below the pack, in order.
void collectFilePacks(const ZDataPack &pack, QList<ZDataPack> &files)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file"))
            files.append(child);
        else
            collectFilePacks(child, files);
    }
}
} // namespace zpreplanmediaitem

void ZPrePlanMediaItem::setInvokeType(int type)
{
    if (st_PreplanMediaStru *record = preplanRecord()) {
        record->invokeType = type;
        emit invokeTypeChanged(type);
    }
}

void ZPrePlanMediaItem::setCreateType(int type)
{
    if (st_PreplanMediaStru *record = preplanRecord())
        record->createType = type;
}

QList<ZDataPack> ZPrePlanMediaItem::storedFilePacks() const
{
    const st_PreplanMediaStru *record = preplanRecord();
    QList<ZDataPack> files;
    if (record)
        zpreplanmediaitem::collectFilePacks(record->programs, files);
    return files;
}

bool ZPrePlanMediaItem::updateFileRecord(const QString &guid, const st_ProgramFileInfoStru &fileRecord)
{
    for (ZDataPack file : storedFilePacks()) {
        if (file.value(QStringLiteral("guid")).toString() == guid) {
            fileRecord.pack(file);
            return true;
        }
    }
    return false;
}

void ZPrePlanMediaItem::replacePrograms(const ZDataPack &programs, bool notify)
{
    st_PreplanMediaStru *record = preplanRecord();
    if (!record)
        return;
    ZDataPack copy;
    copy.setName(record->programs.name());
    for (const ZDataPack &program : programs.children())
        copy.appendChild(program.clone());
    record->programs = copy;
    if (notify)
        ZMsgEngine::instance()->postMessageFrom(this, 1708, static_cast<QObject *>(this), false);
}

QList<ZPrePlanMediaItem *> ZPrePlanMediaItem::clones() const
{
    // Clones live in the library, or beside their source as its parent's children
    QList<ZPrePlanMediaItem *> candidates;
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(-1)) {
        if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item))
            candidates.append(preplan);
    }
    const QObject *home = parent() ? parent() : this;
    for (ZPrePlanMediaItem *child : home->findChildren<ZPrePlanMediaItem *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!candidates.contains(child))
            candidates.append(child);
    }
    QList<ZPrePlanMediaItem *> found;
    for (ZPrePlanMediaItem *preplan : qAsConst(candidates)) {
        if (preplan != this && preplan->cloneSource() == this)
            found.append(preplan);
    }
    return found;
}

void ZPrePlanMediaItem::writePack(ZDataPack &pack)
{
    pack.setName(QStringLiteral("PrePlan"));
    st_PreplanMediaStru *record = preplanRecord();
    if (!record) {
        ZMediaItemBase::writePack(pack);
        pack.setName(QStringLiteral("PrePlan"));
        return;
    }
    ZPrePlanMediaItem *source = cloneSource();
    record->cloneFrom = source ? source->guid() : QStringLiteral("{nullptr_guid}");
    record->dataType = m_dataType;
    record->pack(pack);
}

void ZPrePlanMediaItem::updateFromPack(const ZDataPack &pack)
{
    Q_UNUSED(pack)
}

bool ZPrePlanMediaItem::inHiddenGroup() const
{
    const ZMediaGroup *group = parentGroup();
    return group && !group->isVisible();
}

ZPrePlanMediaItem *ZPrePlanMediaItem::cloneSource(bool followChain) const
{
    ZPrePlanMediaItem *source = m_cloneSource.data();
    while (followChain && source && source->m_cloneSource)
        source = source->m_cloneSource.data();
    return source;
}

QList<ZProgramItem *> ZPrePlanMediaItem::programs(bool withClones) const
{
    Q_UNUSED(withClones)
    QList<ZProgramItem *> list;
    for (const QPointer<QObject> &program : m_programs) {
        if (auto *item = qobject_cast<ZProgramItem *>(program.data()))
            list.append(item);
    }
    return list;
}

void ZPrePlanMediaItem::recordProgram(ZProgramItem *program)
{
    for (const QPointer<QObject> &known : m_programs) {
        if (known == program)
            return;
    }
    m_programs.append(program);
}

void ZPrePlanMediaItem::rebuildPacks()
{
    auto *record = dynamic_cast<st_PreplanMediaStru *>(&info());
    if (!record)
        return;
    ZDataPack rebuilt;
    rebuilt.setName(record->programs.name());
    for (const ZDataPack &stored : record->programs.children()) {
        if (stored.name() == QLatin1String("Program") && !stored.isEmpty())
            rebuilt.appendChild(stored.clone());
    }
    record->programs = rebuilt;
}

ZPrePlanMediaItem *ZPrePlanMediaItem::cloneInto(const QMap<QString, QString> &guidMap, QObject *group)
{
    Q_UNUSED(group)
    std::unique_ptr<st_MediaInfoStru> copy;
    const QString guid = guidMap.value(this->guid());
    if (const auto *record = dynamic_cast<const st_PreplanMediaStru *>(&info())) {
        auto preplan = std::make_unique<st_PreplanMediaStru>(*record);
        preplan->programs = ZDataPack();
        preplan->programs.setName(record->programs.name());
        for (const ZDataPack &stored : record->programs.children())
            preplan->programs.appendChild(st_PreplanMediaStru::programCopy(stored, QString(), guidMap,
                                                                           guidMap.value(stored.value(QStringLiteral("guid")).toString())));
        copy = std::move(preplan);
    } else {
        copy = std::make_unique<st_MediaInfoStru>(info());
    }
    copy->resourceid = guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(guid) ? ZSafeObjectRegistry::createGuid()
                                                                                          : guid;
    auto *clone = new ZPrePlanMediaItem(std::move(copy), parent() ? parent() : this);
    clone->setDataType(m_dataType);
    clone->setCloneSource(this);
    // The stored programs open from the clone.
    if (auto *record = dynamic_cast<st_PreplanMediaStru *>(&clone->info())) {
        for (ZDataPack stored : record->programs.children())
            stored.setValue(QStringLiteral("from"), clone->guid());
    }
    return clone;
}
