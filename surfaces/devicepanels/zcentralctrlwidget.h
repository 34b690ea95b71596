#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

#include "drivers/devices/zabstractcentralctrlmodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/core/zglobal.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QStackedWidget;
namespace ZUILIB {
class ZToolButton;
}

namespace CentralControl {

// One row of the module list: visibility button (checked means hidden), the module's name and,
// except for a splicer module, a delete button. A double-click starts renaming in place: the
// name is cut to six characters and a text under two characters keeps the old name.
class ZV_EXPORT ZModuleListItemWidget : public QWidget
{
    Q_OBJECT

public:
    ZModuleListItemWidget(const ModulePtr &module, QWidget *parent);
    ~ZModuleListItemWidget() override;

    ModulePtr module() const { return m_module; }
    void setListItem(QListWidgetItem *item) { m_item = item; }
    QListWidgetItem *listItem() const { return m_item; }
    // Shows the name editor over the row, filled with the name and focused.
    void startRename();
    // Takes the editor's text as the name (see above) and hides the editor.
    void finishRename();
    QLineEdit *nameEditor() const { return m_editor; }

    // The name a rename gives for the typed text: its first six characters, or the current name
    // when fewer than two remain.
    static QString renamedTo(const QString &typed, const QString &current);

signals:
    void changeItemVisibleSignal(QListWidgetItem *item, bool visible);
    void deleteItemSignal(QListWidgetItem *item);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    ModulePtr m_module;
    QListWidgetItem *m_item = nullptr;
    QLineEdit *m_editor;
    ZUILIB::ZToolButton *m_visible;
    QLabel *m_name;
    ZUILIB::ZToolButton *m_delete;
};

// The central-control configuration page: the two pictures remote clients show, the module
// list and the editor page of the current module, import and export of the list. The page edits
// copies built from the manager's envelope; the dialog's Save hands them to the manager.
// GUI thread only.
class ZV_EXPORT ZCentralCtrlWidget : public QWidget, public ICentralCtrlPage
{
    Q_OBJECT

public:
    // Import files above this size are refused unread.
    static constexpr qint64 MaxImportBytes = 4 * 1024 * 1024;
    // Pictures above this size are refused.
    static constexpr qint64 MaxPictureBytes = 51200;

    explicit ZCentralCtrlWidget(QWidget *parent = nullptr);
    ~ZCentralCtrlWidget() override;

    QWidget *pageWidget() override { return this; }
    QList<ModulePtr> moduleList() const override { return m_modules; }
    QMap<int, QString> imageMap() const override { return m_images; }
    void setImage(int key, const QString &path) { m_images[key] = path; }
    QListWidget *listWidget() const { return m_list; }
    QStackedWidget *pageStack() const { return m_pages; }
    // The editor page of the module; null when it has none.
    QWidget *modulePage(const ModulePtr &module) const { return m_modulePages.value(module.data()); }
    // The editor page the stack shows (each sits in a scroll area of its own); null when none.
    QWidget *currentModulePage() const;
    // The row widget of a list row; null for a row out of range.
    ZModuleListItemWidget *rowWidget(int row) const;
    QMenu *contextMenu() const { return m_menu; }
    const QImage &namePicture() const { return m_namePicture; }
    const QImage &logoPicture() const { return m_logoPicture; }

    // The editor page of a module by its type: 0 the common module editor, 2 the splicer editor,
    // bound to the module; null for another type.
    static QWidget *createModulePanel(QWidget *parent, const ModulePtr &module);

    // The file choosers; tests replace them (an empty answer is a cancel).
    using PathChooser = std::function<QString(QWidget *parent, const QString &caption, const QString &filter)>;
    static void setPathChoosers(PathChooser open, PathChooser save);

public slots:
    // Appends a common module with the first free name "模块N" and makes its row current.
    void addModule();
    // Moves the current module one row up or down; nothing at the ends.
    void moveUp();
    void moveDown();
    // Asks, then removes the row's module and its editor page.
    void deleteItem(QListWidgetItem *item);
    // Writes the working list as indented "ModuleList" JSON to a chosen file; false when
    // nothing was written.
    bool exportTo(const QString &path);
    // Replaces the working list by the modules of an exported file; false and no change for a
    // file that cannot be read, is too large or holds no JSON object.
    bool importFrom(const QString &path);
    // A picture chosen for key 0 (platform name) or 1 (logo): refused when too large or not a
    // picture (a critical box says why), else shown and kept in the working map.
    bool choosePicture(int key, const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void buildMenu();
    void addRow(const ModulePtr &module);
    ZModuleListItemWidget *makeRowWidget(QListWidgetItem *item, const ModulePtr &module);
    void removeRow(QListWidgetItem *item);
    void swapRows(int first);
    void renameCurrent();
    bool currentIsSplicer() const;
    void loadPictures();
    static ModulePtr moduleOf(QListWidgetItem *item);
    static QScrollArea *scrollOf(QWidget *page);

    QLabel *m_nameArea = nullptr;
    QLabel *m_logoArea = nullptr;
    ZUILIB::ZToolButton *m_import = nullptr;
    ZUILIB::ZToolButton *m_export = nullptr;
    QListWidget *m_list = nullptr;
    ZUILIB::ZToolButton *m_add = nullptr;
    QStackedWidget *m_pages = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_renameAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QMap<ZAbstractCentralCtrlModule *, QWidget *> m_modulePages;
    QList<ModulePtr> m_modules;
    QMap<int, QString> m_images;
    QImage m_namePicture;
    QImage m_logoPicture;
    std::function<void(QListWidgetItem *)> m_deleteCallback;
    std::function<void(QListWidgetItem *, bool)> m_visibleCallback;
};

} // namespace CentralControl
