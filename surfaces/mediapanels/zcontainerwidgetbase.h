#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZProgramItem;
class ZShortCutHandler;

// A page of the program tab container: the rows of one program library's folders and programs,
// with the new-folder and save-as-program dialogs. Main thread only.
class ZV_EXPORT ZContainerWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit ZContainerWidgetBase(QWidget *parent = nullptr);
    ~ZContainerWidgetBase() override;

    // The row of a folder, added at its index.
    virtual void addGroup(ZMediaGroup *folder) = 0;
    virtual void removeGroup(ZMediaGroup *folder) = 0;
    // A program's entry in the row of its folder.
    virtual void addItem(ZMediaItemBase *item) = 0;
    // lock: whether to take the page's mutex.
    virtual void removeItem(ZMediaItemBase *item, bool lock) = 0;
    // The folder of the current row; null before any or after it went.
    virtual ZMediaGroup *currentGroup() = 0;

    // Asks a name and creates a folder under the root through a command. Answers the new folder's
    // GUID, empty when cancelled; the folder's row becomes the current one when it comes.
    QString newGroup(ZMediaGroup *root);
    // Asks a name and saves the program (or, without one, what the current stage shows) as a new
    // program in the folder; the insert option becomes its invoke type through a command. Answers
    // the new program, or null.
    ZMediaItemBase *saveAsProgram(ZMediaNode *folder, ZProgramItem *program);

    ZMediaGroup *rootGroup() const { return m_root; }
    void setRootGroup(ZMediaGroup *root) { m_root = root; }
    ZShortCutHandler *shortcutHandler() const { return m_shortcuts; }

protected:
    ZShortCutHandler *m_shortcuts = nullptr;
    QPointer<ZMediaGroup> m_root;
    // The folder this page made last, selected when its row is added
    QString m_selectWhenAdded;
};
