#include "model/media/zmediagroup.h"

#include <QVariant>

#include "model/media/ipreplanmedia.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatreerevision.h"
#include "base/core/zmsgengine.h"
#include "base/core/zreleaselist.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zmediagroup {
const QString VirtualMediaGroupGuid = QStringLiteral("{VIRTUALMEDIA_GROUP_ID}");
} // namespace zmediagroup

ZMediaGroup::ZMediaGroup(const QString &guid, const QString &name, int groupType, QObject *parent)
    : ZCorelessNode<ZMediaNode>(GroupNode, parent), m_name(name), m_groupType(groupType)
{
    setGuid(guid);
}

ZMediaGroup::~ZMediaGroup()
{
    if (ZMediaNode *parent = parentNode())
        parent->removeChild(this, true);
    unregister();
}

void ZMediaGroup::setName(const QString &name)
{
    m_name = name;
    zmediatree::noteChange();
    emit nameChanged(name);
    zmsg::post<ZMsg::GroupRenamed>(nullptr, this, false);
}

void ZMediaGroup::writePack(ZDataPack &pack) const
{
    pack.setValue(QStringLiteral("name"), m_name);
    pack.setValue(QStringLiteral("guid"), guid());
    pack.setValue(QStringLiteral("visible"), isVisible());
    if (grandParent()) {
        pack.setName(QStringLiteral("group"));
        pack.setValue(QStringLiteral("unfold"), m_unfold);
        pack.setValue(QStringLiteral("id"), QString());
    } else {
        pack.setName(QStringLiteral("MediaGroup"));
        pack.setValue(QStringLiteral("type"), m_groupType);
    }
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const bool virtualGroup = guid() == zmediagroup::VirtualMediaGroupGuid;
    for (ZMediaNode *child : children()) {
        if (!registry->isAlive(child))
            continue;
        ZDataPack childPack;
        if (child->nodeType() == GroupNode) {
            static_cast<ZMediaGroup *>(child)->writePack(childPack);
        } else {
            auto *item = static_cast<ZMediaItemBase *>(child);
            if (virtualGroup || item->hasSplitParent())
                continue;
            item->writePack(childPack);
        }
        pack.appendChild(childPack);
        // The pack of a large show, taken while the program closes, is work going on
        reportCloseProgress();
    }
}

ZMediaGroup *ZMediaGroup::pasteGroup(ZMediaGroup *anchor, int index)
{
    if (!anchor)
        return nullptr;
    return copyInto(anchor, anchor->parentNode(), index);
}

ZMediaGroup *ZMediaGroup::copyInto(ZMediaGroup *anchor, ZMediaNode *parent, int index)
{
    auto *parentSafe = dynamic_cast<ZSafeObject *>(parent);
    const QString parentGuid = parentSafe ? parentSafe->guid() : QString();
    ZMediaManager *manager = ZMediaManager::instance();
    if (!manager)
        return nullptr;
    const QVariant made = manager->addGroupByCommand(ZSafeObjectRegistry::createGuid(), m_name + tr("副本"),
                                                     anchor->groupType(), parentGuid, index, false, true);
    auto *copy = qobject_cast<ZMediaGroup *>(made.value<QObject *>());
    if (!copy)
        return nullptr;
    copy->setAcceptTypes(anchor->acceptTypes());
    for (ZMediaNode *child : children()) {
        if (child->nodeType() == GroupNode) {
            // Nested copies go inside the copy.
            static_cast<ZMediaGroup *>(child)->copyInto(copy, copy, copy->childCount());
            continue;
        }
        auto *preplan = dynamic_cast<IPrePlanMedia *>(child);
        if (!preplan)
            continue;
        if (IPrePlanMedia *clone = manager->clonePrePlanMedia(preplan, copy))
            clone->relinkCloneSource(nullptr);
    }
    return copy;
}

ZMediaItemBase *ZMediaGroup::findItemByPath(const QString &path) const
{
    QString wanted = path;
    wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QList<ZMediaItemBase *> items = collectMediaItems({}, true);
    for (ZMediaItemBase *item : items) {
        QString own = item->path();
        own.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (own == wanted)
            return item;
    }
    return nullptr;
}

void ZMediaGroup::onWatchedNotify(IZorvaneMedia *core, int *state)
{
    Q_UNUSED(core)
    Q_UNUSED(state)
}
