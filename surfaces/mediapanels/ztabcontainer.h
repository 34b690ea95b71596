#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class QStackedWidget;
class QVBoxLayout;
class ZContainerWidgetBase;
class ZMediaGroup;
class ZMediaNode;
class ZProgramItem;
class ZTabNaviWidget;

// The body of the program list panel: one page per top-level program library, the first added on
// show; group and media changes are routed to the page of their top-level group. GUI thread only.
class ZV_EXPORT ZTabContainer : public QWidget
{
    Q_OBJECT

public:
    explicit ZTabContainer(QWidget *parent = nullptr);
    // Tabs go silently first, so no page switch happens while the pages go.
    ~ZTabContainer() override;

    // Top-level group: a new page and tab; nested group: handed to its page.
    void addGroup(ZMediaGroup *group);
    void addMedia(ZMediaNode *node);
    // Nested group: handed to its page; top-level group: its tab and page go.
    void removeGroup(ZMediaGroup *group);
    // Ignored without a parent node.
    void removeMedia(ZMediaNode *node);
    // The save-as-program flow for the program on the current page's current folder.
    void saveProgram(ZProgramItem *program);
    // Where this panel saves what the stage shows: the current page's current folder, else its
    // first (not main-KV) folder; null without one.
    ZMediaGroup *saveTarget() const;
    // The new-folder flow on the current page's library.
    void newGroupOnCurrentPage();
    // Removes every tab (silently) and every page on show.
    void clear();

    // The page of the node's top-level group, or null.
    ZContainerWidgetBase *pageOf(ZMediaNode *node) const;
    ZContainerWidgetBase *currentPage() const;
    ZTabNaviWidget *tabNavi() const { return m_tabNavi; }
    QStackedWidget *stackedWidget() const { return m_stacked; }

signals:
    // The page of this tab index has just been put on show.
    void currentChanged(int index);

private:
    void showTab(int index);

    ZTabNaviWidget *m_tabNavi = nullptr;
    QStackedWidget *m_stacked = nullptr;
    // Top-level groups with a page: created groups are announced twice (created, attached)
    QList<QPointer<ZMediaGroup>> m_topGroups;
};
