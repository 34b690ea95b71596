#pragma once

#include <QModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "drivers/devices/st_commoncmdlet.h"
#include "drivers/devices/zabstractcentralctrlmodule.h"

class QMenu;
class QStandardItem;
class QStandardItemModel;

namespace CentralControl {

class ZCCtrlCommonModule;
struct ZCCtrlCommonCfgPanelForm;

// The editor page of one common module: groups and packages in a tree, the commands of the
// selected package in a list, the selected command in a form below it, and the clients' layout
// hints. Edits go into the module's tree at once; Test sends what the form shows. Main thread.
class ZV_EXPORT ZCCtrlCommonCfgPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ZCCtrlCommonCfgPanel(QWidget *parent = nullptr);
    ~ZCCtrlCommonCfgPanel() override;

    // Binds the page to the module once; a module of another class leaves the page empty.
    void setModule(const ModulePtr &module);

    // The node of the tree's current item; null when none.
    CmdLetPtr currentNode() const;
    // The child of currentNode() at the list's current row; null when there is none.
    CmdLetPtr currentCommand() const;
    // Fills the list with a package's commands; a top-level group disables the command area.
    void showPackage(const CmdLetPtr &node);
    // Shows the current command in the form.
    void showCommand();

    // Adds a tree item for the node under parent (top level when invalid), recursively for its
    // child groups; row < 0 appends. Returns the new item's index.
    std::function<QModelIndex(const CmdLetPtr &node, const QModelIndex &parent, int row)> addGroupItem;
    // Adds the five cells of a command row; row < 0 appends. Returns the first cell's index.
    std::function<QModelIndex(const CmdLetPtr &node, int row)> addCommandRow;

public slots:
    void addGroup();
    void addPackage();
    void addCommand();
    // Sends the command the form shows through the central-control manager.
    void testSend();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectForm();
    CmdLetPtr nodeOf(const QModelIndex &index) const;
    void onTreeItemChanged(QStandardItem *item);
    void moveTreeItem(int delta);
    void deleteTreeItem();

    ZCCtrlCommonCfgPanelForm *m_form;
    QSharedPointer<ZCCtrlCommonModule> m_module;
    QStandardItemModel *m_treeModel = nullptr;
    QStandardItemModel *m_listModel = nullptr;
    QMenu *m_groupMenu;
    QMenu *m_commandMenu;
    // The package whose commands the list shows
    CmdLetPtr m_listPackage;
};

} // namespace CentralControl
