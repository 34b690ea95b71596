#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QMimeData;
class ZMediaMenuPanel;
class ZMediaDisplayWidget;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;

// The view of one media group inside the media library panel: the list view and the thumbnail
// grid derive from it. Holds the group, the item filter, the selection and the two menu
// callbacks; decides which drags it takes and turns desktop files into media items. Main thread.
class ZV_EXPORT ZMediaContainerBase : public QWidget
{
    Q_OBJECT

public:
    using ItemFilter = std::function<bool(ZMediaItemBase *)>;
    using MenuFunc = std::function<bool(int)>;

    explicit ZMediaContainerBase(QWidget *parent = nullptr);
    ~ZMediaContainerBase() override;

    // The shown group; null until setGroup.
    virtual ZMediaGroup *group() const;
    // A copy of the selection, in selection order.
    virtual QList<ZMediaDisplayWidget *> selectedWidgets() const;
    // The selected items, in selection order (a view may select items it shows no widget for).
    virtual QList<ZMediaItemBase *> selectedItems() const;
    // The selected nodes (items and folders), in selection order.
    virtual QList<ZMediaNode *> selectedNodes() const;
    // A media item the model has just made (1601); true when shown.
    virtual bool addMediaItem(ZMediaNode *node) = 0;
    // Drops the view of a deleted item (1602).
    virtual bool removeMediaItem(ZMediaItemBase *item) = 0;
    // A node was attached to its parent (1610).
    virtual bool insertNode(ZMediaNode *node) = 0;
    // A node was detached from its parent (1609).
    virtual bool takeNode(ZMediaNode *node) = 0;
    // Refreshes the view of a changed item (1628).
    virtual bool updateMediaItem(ZMediaNode *node) = 0;
    // Selects exactly the views of these items.
    virtual void selectMediaItems(const QList<ZMediaItemBase *> &items) = 0;
    // Makes the node's view the current one.
    virtual void selectMediaItem(ZMediaNode *node) = 0;
    // Clears the selection, then selects and reveals these nodes' views (1612).
    virtual void setSelectedMediaItems(const QList<ZMediaNode *> &nodes) = 0;
    // Deletes every item view; empty here.
    virtual void clearItems();
    // Shows the group through the filter (empty: all); false for a null group.
    virtual bool setGroup(ZMediaGroup *group, const ItemFilter &filter) = 0;
    // Drops the rows of a deleted sub-group (1607).
    virtual bool removeGroup(ZMediaGroup *group) = 0;
    // Moves an item's view to the index.
    virtual void moveMediaItem(ZMediaNode *node, int index) = 0;
    // A new folder at the end of targetGroup; null here.
    virtual ZMediaGroup *addSubTreeNode();
    // A new folder right after the current row; 0.
    virtual int insertTreeNode();
    // Imports a file or folder into targetGroup; empty here.
    virtual void importFolder(const QString &path);
    // The group that takes new folders and imports: the shown group here.
    virtual ZMediaGroup *targetGroup() const;
    // Closes a menu the view has open; empty here.
    virtual void closeContextMenu();
    // The add-media menu of the empty place: each entry handed to the exec callback, shown by the
    // group's type, ticked as the checked callback says.
    ZMediaMenuPanel addMenuPanel() const;

    void setMenuExecFunc(const MenuFunc &func) { m_menuExecFunc = func; }
    void setMenuCheckedFunc(const MenuFunc &func) { m_menuCheckedFunc = func; }
    MenuFunc menuExecFunc() const { return m_menuExecFunc; }
    MenuFunc menuCheckedFunc() const { return m_menuCheckedFunc; }
    // The first selected widget, or null.
    virtual ZMediaDisplayWidget *firstSelectedWidget() const;
    QList<ZMediaDisplayWidget *> allWidgets() const { return m_widgets; }
    ItemFilter itemFilter() const { return m_itemFilter; }

    // Whether a drag of these formats may enter a view of the group (no group: false).
    static bool acceptsDrag(const ZMediaGroup *group, const QMimeData *data);
    // The first format that names media this group takes, or empty (the move rule of the views).
    static bool acceptsMediaFormat(const ZMediaGroup *group, const QString &format);
    // The GUID each media format of a drag carries ("zmedia" in its name), in format order;
    // unreadable entries are left out.
    static QStringList draggedMediaGuids(const QMimeData *data);
    // Adds the dropped files (folders expanded) to the group with one AddFile and selects the new
    // items through 1612, delivered at once. No group, no URL or no media file: nothing.
    static void addDroppedFiles(ZMediaGroup *group, const QList<QUrl> &urls);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // A scheduled task came due (message 1006, the pre-plan's GUID): of the views that show the
    // pre-plan's group, list or thumbnails, the first made opens it, on the output in real mode
    // (else on the pre-edit), and plays the current stage. False for any other event.
    bool takeScheduledCall(QEvent *event);

    ZMediaGroup *m_group = nullptr;
    ItemFilter m_itemFilter;
    QList<ZMediaDisplayWidget *> m_selection;
    QList<ZMediaDisplayWidget *> m_widgets;

private:
    // Every view alive, in the order made.
    static QList<ZMediaContainerBase *> &allViews();
    void openScheduled(const QString &guid);

    MenuFunc m_menuExecFunc;
    MenuFunc m_menuCheckedFunc;
};
