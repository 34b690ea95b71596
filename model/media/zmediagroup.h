#pragma once

#include <QString>

#include "model/media/zmedianode.h"

class ZDataPack;
class ZPrePlanMediaItem;

// A folder, tab or pre-plan group of the media library. Makes no playback object and ignores
// engine notifications.
class ZV_EXPORT ZMediaGroup : public ZCorelessNode<ZMediaNode>
{
    Q_OBJECT

public:
    // Registers the GUID.
    ZMediaGroup(const QString &guid, const QString &name, int groupType, QObject *parent = nullptr);
    // Leaves its parent with notification (1609) first.
    ~ZMediaGroup() override;

    QString name() const { return m_name; }
    // Emits nameChanged, then sends 1611 with the group.
    void setName(const QString &name);
    int groupType() const { return m_groupType; }
    int acceptTypes() const { return m_acceptTypes; }
    void setAcceptTypes(int mask) { m_acceptTypes = mask; }
    bool isUnfold() const { return m_unfold; }
    void setUnfold(bool unfold) { m_unfold = unfold; }
    int listPosition() const { return m_listPosition; }
    void setListPosition(int position) { m_listPosition = position; }

    // "MediaGroup" for a top-level group, "group" for a sub-group; children in order.
    void writePack(ZDataPack &pack) const;
    // A copy of this pre-plan group (name + "副本") beside the anchor's children at the index; its
    // pre-plans cloned without clone source, sub-groups copied inside the copy. Null when the
    // group command made nothing.
    ZMediaGroup *pasteGroup(ZMediaGroup *anchor, int index);
    // The first item of the subtree whose path equals the path, backslashes read as slashes.
    ZMediaItemBase *findItemByPath(const QString &path) const;

    // The sub-groups or the items of a kind that pass the predicate, in search order.
    template <class T>
    QList<T *> findChildren(const std::function<bool(T *)> &accept = {}, bool recursive = true) const
    {
        QList<T *> found;
        visitChildren(
            [&](ZMediaNode *node) {
                if (T *typed = qobject_cast<T *>(node)) {
                    if (!accept || accept(typed))
                        found.append(typed);
                }
                return true;
            },
            recursive);
        return found;
    }

    // The child at the index when it is a pre-plan; null for an index outside the children or a
    // child of another kind.
    template <class P = ZPrePlanMediaItem>
    P *prePlanAt(int index) const
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return qobject_cast<P *>(children().at(index));
    }

    void onWatchedNotify(IZorvaneMedia *core, int *state) override;

signals:
    void nameChanged(QString name);

private:
    ZMediaGroup *copyInto(ZMediaGroup *anchor, ZMediaNode *parent, int index);

    QString m_name;
    int m_groupType;
    int m_acceptTypes = -1;
    bool m_unfold = false;
    int m_listPosition = 0;
};

// The node as a group; null when it is none.
inline ZMediaGroup *asGroup(ZMediaNode *node)
{
    return qobject_cast<ZMediaGroup *>(node);
}

// Appends the sub-groups of the group in walk order (a parent right before its descendants): at
// every depth when recursive, else only its own.
inline void findGroups(const ZMediaGroup *group, QList<ZMediaGroup *> &groups, bool recursive)
{
    if (group)
        groups += group->findChildren<ZMediaGroup>({}, recursive);
}

// The pre-plans under the group in library order (a sub-group's right after it when recursive).
template <class P = ZPrePlanMediaItem>
QList<P *> findPrePlans(const ZMediaGroup *group, bool recursive)
{
    return group ? group->findChildren<P>({}, recursive) : QList<P *>();
}
