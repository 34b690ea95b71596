// The clone chain of a pre-plan: copies under mapped GUIDs, links to the source, navigation.
#include "model/project/preplan/zpreplanmediaitem.h"

#include <QCoreApplication>

#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanproject.h"
#include "base/core/zsafeobjectregistry.h"

namespace zpreplanclones {
const QString NoSource = QStringLiteral("{nullptr_guid}");

QString mapped(const QMap<QString, QString> &guidMap, const QString &old)
{
    const QString value = guidMap.value(old);
    return value.isEmpty() ? ZSafeObjectRegistry::createGuid() : value;
}

// New GUIDs for the program, its layers, files and controls; one new clone id per old one.
void remapProgram(ZDataPack program, const QString &from, const QMap<QString, QString> &guidMap)
{
    program.setValue(QStringLiteral("guid"), mapped(guidMap, program.value(QStringLiteral("guid")).toString()));
    program.setValue(QStringLiteral("from"), from);
    QMap<QString, QString> cloneIds;
    for (const ZDataPack &list : program.children()) {
        for (ZDataPack layer : list.children()) {
            layer.setValue(QStringLiteral("guid"), mapped(guidMap, layer.value(QStringLiteral("guid")).toString()));
            for (ZDataPack child : layer.children()) {
                if (child.name() == QLatin1String("ctrl")) {
                    child.setValue(QStringLiteral("guid"), mapped(guidMap, child.value(QStringLiteral("guid")).toString()));
                    continue;
                }
                if (child.name() != QLatin1String("file"))
                    continue;
                child.setValue(QStringLiteral("guid"), mapped(guidMap, child.value(QStringLiteral("guid")).toString()));
                const QString cloneId = child.value(QStringLiteral("cloneID"), NoSource).toString();
                if (cloneId == NoSource)
                    continue;
                if (!cloneIds.contains(cloneId))
                    cloneIds.insert(cloneId, mapped(guidMap, cloneId));
                child.setValue(QStringLiteral("cloneID"), cloneIds.value(cloneId));
            }
        }
    }
}
} // namespace zpreplanclones

ZPrePlanMediaItem *ZPrePlanMediaItem::cloneInto(const QMap<QString, QString> &guidMap, ZMediaGroup *group)
{
    ZMediaManager *media = ZMediaManager::instance();
    // Without a temporary library (no library loaded) the clone stands in no group.
    ZMediaGroup *target = group ? group : media->topGroup(ZMediaManager::TemporaryGroupType);
    st_PreplanMediaStru copy(*m_record);
    copy.resourceid = zpreplanclones::mapped(guidMap, guid());
    const QString base = name() + QCoreApplication::translate("ZPrePlanMediaItem", "-");
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        bool taken = false;
        for (const QPointer<ZPrePlanMediaItem> &clone : qAsConst(m_cloneList))
            taken |= clone && clone->name() == candidate;
        if (!taken) {
            copy.name = candidate;
            break;
        }
    }
    copy.cloneFrom = group ? zpreplanclones::NoSource : guid();
    copy.programs = ZDataPack();
    copy.programs.setName(m_record->programs.name());
    for (const ZDataPack &program : m_record->programs.children()) {
        ZDataPack programCopy = program.clone();
        zpreplanclones::remapProgram(programCopy, copy.resourceid, guidMap);
        copy.programs.appendChild(programCopy);
    }
    copy.shortcut.clear();
    copy.kvshortcut = -1;
    copy.isusing = false;
    ZDataPack pack;
    pack.setName(QStringLiteral("PrePlan"));
    copy.pack(pack);
    ZPrePlanMediaItem *made = runAddPreplanEx(target ? target->guid() : QString(), pack, -1);
    if (made)
        ZPrePlanProject::setImage(made->guid(), made->thumbnail());
    return made;
}

ZPrePlanMediaItem *ZPrePlanMediaItem::cloneSource(bool first) const
{
    ZPrePlanMediaItem *source = m_cloneSource.data();
    while (first && source && source->m_cloneSource)
        source = source->m_cloneSource.data();
    return source;
}

bool ZPrePlanMediaItem::setCloneSource(ZPrePlanMediaItem *source)
{
    // A pre-plan is never its own source, nor that of a pre-plan it was cloned into.
    for (ZPrePlanMediaItem *walk = source; walk; walk = walk->m_cloneSource.data()) {
        if (walk == this)
            return false;
    }
    if (ZPrePlanMediaItem *current = m_cloneSource.data()) {
        for (int i = 0; i < current->m_cloneList.size(); ++i) {
            if (current->m_cloneList.at(i) == this) {
                current->m_cloneList.removeAt(i);
                break;
            }
        }
    }
    m_cloneSource = source;
    if (source)
        source->linkClone(this);
    m_record->cloneFrom = source ? source->guid() : zpreplanclones::NoSource;
    return true;
}

QList<ZPrePlanMediaItem *> ZPrePlanMediaItem::clones() const
{
    QList<ZPrePlanMediaItem *> list;
    for (const QPointer<ZPrePlanMediaItem> &clone : m_cloneList) {
        if (clone)
            list.append(clone);
    }
    return list;
}

ZPrePlanMediaItem *ZPrePlanMediaItem::nextPrePlan() const
{
    const ZPrePlanMediaItem *root = cloneSource(true);
    if (!root)
        root = this;
    ZMediaNode *group = root->parentNode();
    return group ? qobject_cast<ZPrePlanMediaItem *>(group->childAfter(const_cast<ZPrePlanMediaItem *>(root)))
                 : nullptr;
}

ZPrePlanMediaItem *ZPrePlanMediaItem::previousPrePlan() const
{
    const ZPrePlanMediaItem *root = cloneSource(true);
    if (!root)
        root = this;
    ZMediaNode *group = root->parentNode();
    return group ? qobject_cast<ZPrePlanMediaItem *>(group->childBefore(const_cast<ZPrePlanMediaItem *>(root)))
                 : nullptr;
}
