#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include "base/core/zglobal.h"
#include "surfaces/mediapanels/zmediamenurows.h"

class ZContainerListViewWidget;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZPrePlanMediaItem;

// The common base of a program library page's folder rows and program entries: binds the widget
// to its node (a folder or a program) and to its page, and runs the operations of the program
// library's menus and shortcuts on it. Every change is a command. Main thread only.
class ZV_EXPORT ZProgramLibItemWidget : public QFrame
{
    Q_OBJECT

public:
    // Clipboard modes of the page.
    enum ClipboardMode { CutMode = 0, CopyMode = 1 };

    // The container is the page, which also becomes the parent unless another is given (an
    // entry is made parentless: its inner list takes it at once).
    explicit ZProgramLibItemWidget(QWidget *container);
    ZProgramLibItemWidget(QWidget *container, QWidget *parent);
    ~ZProgramLibItemWidget() override;

    // Stores the program (base: nothing else).
    virtual void setMediaItem(ZMediaItemBase *item);
    // Stores the folder and marks the widget a folder row.
    virtual void setGroup(ZMediaGroup *folder);
    // Shows the widget's name editor.
    virtual void startRename() = 0;
    // The widgets an operation acts on; base: the page's selected widgets.
    virtual QList<ZProgramLibItemWidget *> selectedWidgets() const;

    ZMediaItemBase *mediaItem() const { return m_item; }
    ZMediaGroup *group() const { return m_group; }
    bool isFolder() const { return m_isFolder; }
    // The folder of a row, the program of an entry.
    ZMediaNode *node() const;
    QString nodeGuid() const;
    // The program as a pre-plan, or null.
    ZPrePlanMediaItem *program() const;
    QWidget *container() const { return m_container; }
    ZContainerListViewWidget *page() const;

    // The operations of the program library's menus and keys. A delete or a paste removes nodes,
    // the widget among them maybe, so callers touch it no more after those.
    // Asks, then deletes the program, or the folder with its programs (never the main-KV folder
    // nor the last folder).
    void deleteNodes();
    // Binds the colour key (0 red, 1 green, 2 yellow) to the program.
    void bindKey(int slot);
    // A copy of the program after it.
    void duplicate();
    // The page's selected nodes (without the main-KV folder) to the page's clipboard.
    void cut();
    void copy();
    // The clipboard's nodes of the same kind (main KV or not) into this node; the clipboard emptied.
    void paste();
    // The program's type: 0 call, 1 insert.
    void setProgramType(int type);
    // The program taken anew from the current stage.
    void updateFromStage();
    // Those operations as the item menu's functions, run on this widget; nothing once it is gone.
    ZMediaMenuPanel menuPanel();
    // Runs the operation of a menu id as the item menu's row of this widget does (delete, rename,
    // colour keys, duplicate, cut, copy, paste, program type, update from the stage); other ids do
    // nothing.
    void menuFunc(int id);

private:
    void storeClipboard(int mode);

    QPointer<ZMediaItemBase> m_item;
    QPointer<ZMediaGroup> m_group;
    bool m_isFolder = false;
    QPointer<QWidget> m_container;
};
