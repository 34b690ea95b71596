#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include "base/core/zglobal.h"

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

    // Runs the operation of a menu id (delete, rename, colour keys, duplicate, cut, copy, paste,
    // program type, update from the stage); other ids do nothing. The widget may be gone when it
    // returns (a delete or a paste removes nodes), so callers touch it no more.
    void menuFunc(int id);

private:
    void deleteNodes();
    void storeClipboard(int mode);
    void paste();
    void updateFromStage();

    QPointer<ZMediaItemBase> m_item;
    QPointer<ZMediaGroup> m_group;
    bool m_isFolder = false;
    QPointer<QWidget> m_container;
};
