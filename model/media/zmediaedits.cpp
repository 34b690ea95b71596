// Edits of the media library: replacing an item by a file, pasting groups and pre-plans, and
// splitting a source into pieces named from the Zeta inputs.
#include "model/media/zmediaedits.h"

#include <algorithm>

#include "model/media/zmediamanager.h"

#include <QElapsedTimer>
#include <QUuid>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zdatapack.h"
#include "base/core/izetacards.h"
#include "base/core/zeventwait.h"
#include "base/core/st_zetaport.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/media/zmediatypes.h"

ZMediaEdits::ZMediaEdits(ZMediaManager &owner)
    : m_owner(owner)
{
}

namespace zmediaedits {
constexpr int MaxFixedPieces = 20;

// True when the node is the group or lies below it.
bool isInSubtree(const ZMediaNode *node, const ZMediaNode *group)
{
    for (const ZMediaNode *at = node; at; at = at->parentNode()) {
        if (at == group)
            return true;
    }
    return false;
}

// Detached with notification and inserted into the parent right after the anchor (the anchor's
// place read after the detach).
void moveAfter(ZMediaNode *node, ZMediaNode *anchor)
{
    ZMediaNode *parent = anchor ? anchor->parentNode() : nullptr;
    if (!parent || node == anchor || isInSubtree(parent, node))
        return;
    if (ZMediaNode *old = node->parentNode())
        old->removeChild(node, true);
    parent->addChild(node, parent->indexOfChild(anchor) + 1, true);
}
} // namespace zmediaedits

using namespace zmediaedits;

void ZMediaEdits::replaceMediaItem(ZMediaItemBase *oldItem, const QString &newPath, const QString &newGuid,
                                     const QMap<QString, QString> &fileGuids)
{
    ZMediaItemBase *newItem = nullptr;
    ZMediaGroup *group = oldItem ? oldItem->parentGroup() : nullptr;
    if (group)
        newItem = group->findItemByPath(newPath);
    // The waits below run the event loop, where either item may go: they are looked up again after
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QString oldGuid = oldItem ? oldItem->guid() : QString();
    const auto find = [registry](const QString &guid) {
        return guid.isEmpty() ? nullptr : dynamic_cast<ZMediaItemBase *>(registry->find(guid));
    };
    if (oldItem && group && !newItem) {
        // A sequence stays a sequence, at its rate; another item's replacement takes its place.
        emit m_owner.replacementRequested(newGuid, newPath, oldItem, group);
        QElapsedTimer waited;
        waited.start();
        for (newItem = find(newGuid); newItem && newItem->sourceState() == 7 && newItem->initState() == 2
                                      && waited.elapsed() < ZMediaManager::ReplaceWaitMs;
             newItem = find(newGuid))
            zWaitForEvents(20);
        oldItem = find(oldGuid);
    }
    if (oldItem && newItem && newItem != oldItem) {
        const ZCoreMediaCreator::IdleHook previous = oldItem->idleHook();
        oldItem->setIdleHook([this, oldGuid, previous](ZCoreMediaCreator *) {
            auto *self = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(oldGuid));
            if (previous && self)
                previous(self);
            // Any thread: the removal runs later on the main thread.
            QMetaObject::invokeMethod(
                &m_owner,
                [this, oldGuid] {
                    if (auto *left = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(oldGuid)))
                        m_owner.removeItem(left);
                },
                Qt::QueuedConnection);
        });
        const QString newItemGuid = newItem->guid();
        emit m_owner.replaceInUsersRequested(oldItem, newItem, fileGuids);
        oldItem = find(oldGuid);
        newItem = find(newItemGuid);
        // An item that nothing held or watched would never become idle: it goes now.
        if (oldItem && !oldItem->hasCore() && !oldItem->hasWatchers()) {
            if (const ZCoreMediaCreator::IdleHook hook = oldItem->idleHook())
                hook(oldItem);
        }
    }
    zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{newItem}, false);
}

void ZMediaEdits::pasteNodes(int mode, const QStringList &guids, const QString &targetGuid)
{
    if (mode != 0 && mode != 1)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *targetGroup = dynamic_cast<ZMediaGroup *>(registry->find(targetGuid));
    auto *targetItem = targetGroup ? nullptr : dynamic_cast<ZMediaItemBase *>(registry->find(targetGuid));
    ZMediaGroup *itemGroup = targetItem ? targetItem->parentGroup() : nullptr;
    if (!targetGroup && !itemGroup)
        return;
    const QString copySuffix = ZMediaManager::tr("副本-");
    const auto uniqueName = [this, &copySuffix](const QString &name) {
        QStringList taken;
        for (ZMediaItemBase *preplan : m_owner.itemsOfTypes(MT_PrePlan))
            taken << preplan->name();
        const QString base = name + copySuffix;
        for (int n = 1;; ++n) {
            if (!taken.contains(base + QString::number(n)))
                return base + QString::number(n);
        }
    };
    for (const QString &guid : guids) {
        ZSafeObject *found = registry->find(guid);
        auto *group = dynamic_cast<ZMediaGroup *>(found);
        auto *item = group ? nullptr : dynamic_cast<ZMediaItemBase *>(found);
        if (!group && !item)
            continue;
        const bool alive = item && registry->isAlive(item);
        if (mode == 0) {
            if (targetGroup) {
                // A group never moves into its own subtree.
                if (group && group != targetGroup && !isInSubtree(targetGroup, group)) {
                    moveAfter(group, targetGroup);
                } else if (alive) {
                    if (ZMediaNode *old = item->parentNode())
                        old->removeChild(item, true);
                    targetGroup->addChild(item, -1, true);
                }
            } else if (group) {
                if (group != itemGroup && !isInSubtree(itemGroup, group))
                    moveAfter(group, itemGroup);
            } else if (alive && item != targetItem) {
                moveAfter(item, targetItem);
            }
            continue;
        }
        if (group) {
            if (targetGroup && targetGroup->parentNode())
                group->pasteGroup(targetGroup, targetGroup->parentNode()->childCount());
            else if (itemGroup)
                group->pasteGroup(itemGroup, itemGroup->indexInParent() + 1);
            continue;
        }
        auto *preplan = dynamic_cast<IPrePlanMedia *>(item);
        if (!preplan || !alive)
            continue;
        ZMediaItemBase *source = preplan->asMediaItem();
        IPrePlanMedia *clone = m_owner.clonePrePlanMedia(preplan, targetGroup ? nullptr : source->parentGroup());
        if (!clone)
            continue;
        clone->relinkCloneSource(nullptr);
        ZMediaItemBase *copy = clone->asMediaItem();
        copy->rename(uniqueName(source->name()), true);
        if (targetGroup) {
            if (ZMediaNode *old = copy->parentNode())
                old->removeChild(copy, true);
            targetGroup->addChild(copy, -1, true);
        } else {
            moveAfter(copy, targetItem);
        }
        copy->setVisible(true);
    }
}

QStringList ZMediaEdits::splitPieceGuidsFor(const QString &sourceGuid, int count)
{
    QStringList guids;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QStringList &fixed = splitPieceGuids();
    bool free = count <= MaxFixedPieces;
    for (int k = 0; free && k < count; ++k)
        free = !registry->contains(fixed.at(k));
    if (free)
        return fixed.mid(0, count);
    const QUuid space(fixed.first());
    for (int k = 0; k < count; ++k) {
        const QString name = sourceGuid + QLatin1Char('/') + QString::number(k);
        guids << QUuid::createUuidV5(space, name).toString(QUuid::WithBraces).toUpper();
    }
    return guids;
}

const QStringList &ZMediaEdits::splitPieceGuids()
{
    return g_BoxBodyCellIds;
}

QList<ZMediaItemBase *> ZMediaEdits::splitIntoInputs(ZMediaItemBase *source, int rows, int columns,
                                                       ZMediaGroup *target)
{
    QList<ZMediaItemBase *> pieces;
    if (!source || rows <= 0 || columns <= 0)
        return pieces;
    if (dynamic_cast<ZCoreSingleCoreMediaItemBase *>(source)) {
        m_owner.requestAlwaysOpen(source->guid(), true);
        source->setRealThumbnailSize(48 * columns, 28 * rows);
        source->enableRealThumbnail(true, 1000);
    }
    const int cellWidth = 1920 / columns;
    const int cellHeight = 1080 / rows;
    ZDataPack pack;
    source->writePack(pack);
    // A piece carries no pieces of its own.
    pack.clearChildren();
    const QStringList guids = m_owner.splitPieceGuidsFor(source->guid(), rows * columns);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const int k = i * rows + j;
            const QString name = ZMediaManager::tr("输入") + QString::number(i + 1) + QChar(QLatin1Char('a').unicode() + j);
            pack.setValue(QStringLiteral("resourceid"), guids.at(k));
            pack.setValue(QStringLiteral("name"), name);
            ZMediaItemBase *piece = m_owner.createItemFromPack(target, pack);
            if (!piece)
                continue;
            piece->rename(name, true);
            piece->setRegion(pointRectMakeRotated(PointD{double(i * cellWidth), double(j * cellHeight)}, 0,
                                                  float(cellWidth), float(cellHeight)));
            piece->setSplitParent(source);
            pieces.append(piece);
        }
    }
    m_owner.syncSplitInputs();
    return pieces;
}

ZMediaItemBase *ZMediaEdits::createSplitPiece(const QString &guid, const QString &name, ZMediaItemBase *source,
                                                const PointRect &region)
{
    if (!source)
        return nullptr;
    ZDataPack pack;
    source->writePack(pack);
    pack.clearChildren();
    pack.setValue(QStringLiteral("resourceid"), guid);
    pack.setValue(QStringLiteral("name"), name);
    ZMediaItemBase *piece = m_owner.createItemFromPack(source->parentGroup(), pack);
    if (!piece)
        return nullptr;
    piece->rename(name, true);
    piece->setRegion(region);
    piece->setSplitParent(source);
    piece->setSplitChild(true);
    return piece;
}

void ZMediaEdits::syncSplitInputs()
{
    auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(SPLITMEDIA_GROUP_ID));
    if (!group)
        return;
    const QList<QSharedPointer<st_ZetaCardInfoStru>> cards = zetaCards()->inputCards();
    // With no input card there is nothing to name the pieces from: they keep their own names
    // and stay shown
    const bool anyInput = std::any_of(cards.cbegin(), cards.cend(), [](const QSharedPointer<st_ZetaCardInfoStru> &card) {
        return card && card->iCardType == 0;
    });
    if (!anyInput)
        return;
    const QList<ZMediaNode *> children = group->children();
    QList<ZMediaNode *> unclaimed = children;
    for (const QSharedPointer<st_ZetaCardInfoStru> &card : cards) {
        if (!card || card->iCardType != 0)
            continue;
        for (const QSharedPointer<st_ZetaPort> &port : card->ports) {
            if (!port)
                continue;
            const int position = 4 * port->iCard + port->iPort + 1;
            auto *piece = qobject_cast<ZMediaItemBase *>(children.value(position));
            if (position < 0 || !piece)
                continue;
            piece->setEnabled(port->iActive != 0);
            piece->setVisible(true);
            piece->rename(port->sDisplayName.isEmpty() ? port->sName : port->sDisplayName, true);
            unclaimed.removeAll(piece);
        }
    }
    for (ZMediaNode *node : qAsConst(unclaimed)) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node))
            item->setVisible(false);
    }
}
