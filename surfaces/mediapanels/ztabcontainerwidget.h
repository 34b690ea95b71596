#pragma once

#include <QPointer>
#include <QWidget>

#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"

class QStackedWidget;
class ZMediaLibWidget;
class ZMediaListContainer;
class ZMediaPlayContainer;

// One page of the media library panel: the list view and the thumbnail view of one top-level
// group in a stack, each made the first time its mode is chosen. Model changes go to both views,
// questions and commands to the view on show. GUI thread.
class ZV_EXPORT ZTabContainerWidget : public QWidget
{
    Q_OBJECT

public:
    enum ShowMode { ListMode = 1, ThumbMode = 2 };
    using ItemFilter = ZMediaContainerBase::ItemFilter;
    using MenuFunc = ZMediaContainerBase::MenuFunc;

    explicit ZTabContainerWidget(QWidget *parent = nullptr);
    ~ZTabContainerWidget() override;

    // 1 list view, 2 thumbnail view (made on first use); other values change nothing.
    void setShowMode(int mode);
    // 0 before the first setShowMode.
    int showMode() const { return m_mode; }
    // Each existing view gets the group with the filter, or keeps its own for an empty filter.
    void setGroup(ZMediaGroup *group, const ItemFilter &filter = {});
    ZMediaGroup *group() const { return m_group.data(); }
    // The panel's menuExec / menuChecked as each existing view's callbacks.
    void setMenuCallbacks(const MenuFunc &exec, const MenuFunc &checked);

    // Both views, list first; true.
    bool addMediaItem(ZMediaNode *node);
    bool removeMediaItem(ZMediaItemBase *item);
    bool insertNode(ZMediaNode *node);
    bool takeNode(ZMediaNode *node);
    bool updateMediaItem(ZMediaNode *node);
    void setSelectedMediaItems(const QList<ZMediaNode *> &nodes);
    // List view only.
    bool removeGroup(ZMediaGroup *group);
    bool addGroupNode(ZMediaNode *node, bool select);
    ZMediaGroup *addSubTreeNode();
    void setSelectionMode(int mode);
    // The view on show (none: empty, null, 0 or nothing).
    QList<ZMediaDisplayWidget *> selectedWidgets() const;
    // The shown view's selected items, scrolled out or not.
    QList<ZMediaItemBase *> selectedItems() const;
    ZMediaGroup *targetGroup() const;
    int insertTreeNode();
    void importFolder(const QString &path);

    ZMediaContainerBase *currentView() const;
    // 2: the thumbnail view, else the list view; null while not made.
    ZMediaContainerBase *view(int mode) const;
    ZMediaListContainer *listView() const { return m_listView; }
    ZMediaPlayContainer *thumbView() const { return m_thumbView; }

    // Thumbnail view only (the size is also kept for a view made later).
    void setThumbItemSize(int width, int height);
    void relayoutThumbView();
    void setPrePlanPanelMode(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyCallbacks(ZMediaContainerBase *view);

    QStackedWidget *m_stack;
    // Rows in the list for the nodes of the group's tree that have none.
    void fillList(ZMediaGroup *group);

    int m_mode = 0;
    // The list's selection mode the panel last asked for (-1: none yet); a list made or shown
    // later takes it
    int m_selectionMode = -1;
    QPointer<ZMediaGroup> m_group;
    QPointer<ZMediaPlayContainer> m_thumbView;
    QPointer<ZMediaListContainer> m_listView;
    MenuFunc m_exec;
    MenuFunc m_checked;
    bool m_prePlanPanelMode = false;
    // The tile size a thumbnail view made later starts with.
    QSize m_tileSize;
};
