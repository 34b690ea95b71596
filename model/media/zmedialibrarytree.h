#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

class ZMediaGroup;
class ZMediaItemBase;
class ZMediaItemMap;
class ZMediaManager;
class ZMediaNode;
class ZPrePlanMediaItem;

// The media manager's library tree: the root, its fixed top-level groups and their sub-groups,
// the groups the panels show, the group types' names and the queries over the tree. Main thread.
class ZMediaLibraryTree
{
public:
    ZMediaLibraryTree(ZMediaManager &owner, const ZMediaItemMap &items);
    ~ZMediaLibraryTree();
    ZMediaLibraryTree(const ZMediaLibraryTree &) = delete;
    ZMediaLibraryTree &operator=(const ZMediaLibraryTree &) = delete;

    // Empty for a type without a library of its own.
    QString groupTypeName(int groupType) const { return m_groupTypeNames.value(groupType); }
    ZMediaGroup *root() const { return m_root; }
    // The root and everything left below it go.
    void deleteRoot();
    ZMediaGroup *createGroup(const QString &guid, const QString &name, int groupType, ZMediaNode *parent, int index,
                             bool unfold, bool visible);
    void createDefaultGroups(bool newProject);
    bool deleteGroup(ZMediaGroup *group);
    void fillEffectGroup(ZMediaGroup *group);
    ZMediaGroup *topGroup(int groupType) const;
    QList<ZMediaGroup *> topGroups() const;
    ZMediaGroup *topGroupByName(const QString &name) const;
    ZMediaGroup *currentGroup() const;
    void setCurrentGroup(ZMediaGroup *group) { m_currentGroup = group; }
    ZMediaGroup *currentLibGroup() const;
    void setCurrentLibGroup(ZMediaGroup *group) { m_currentLibGroup = group; }
    void clearPrePlanUsedMarks();
    ZMediaGroup *keyPictureGroup();
    QVector<QPair<QString, ZPrePlanMediaItem *>> prePlanGroups() const;
    QList<ZMediaGroup *> allPrePlanGroups() const;
    QString nextPlaylistName() const;
    int kvPictureOption() const;
    QList<ZMediaItemBase *> mediaOfLocalPrePlans() const;
    void addDemoMedia();
    // The temporary library's own pre-plans take the switch length setting.
    void applySwitchLength();

private:
    ZMediaManager &m_owner;
    const ZMediaItemMap &m_items;
    QMap<int, QString> m_groupTypeNames;
    ZMediaGroup *m_root = nullptr;
    ZMediaGroup *m_currentGroup = nullptr;
    // The group the library panel shows (read through currentLibGroup).
    ZMediaGroup *m_currentLibGroup = nullptr;
};
