#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "zabstractcentralctrlmodule.h"
#include "zglobal.h"

class QListWidget;
class QStackedWidget;
class QToolButton;

namespace CentralControl {

// The central-control configuration page: the module list, built from the manager's envelope
// so that the page edits copies, the editor page of the current module beside it, and the two
// picture paths. Adding makes a common module with the first free name "模块N". GUI thread only.
class ZV_EXPORT ZCentralCtrlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZCentralCtrlWidget(QWidget *parent = nullptr);

    QList<ModulePtr> moduleList() const { return m_modules; }
    QMap<int, QString> imageMap() const { return m_images; }
    void setImage(int key, const QString &path) { m_images[key] = path; }
    QListWidget *listWidget() const { return m_list; }
    QStackedWidget *pageStack() const { return m_pages; }
    // The editor page of the module; null when it has none.
    QWidget *modulePage(const ModulePtr &module) const { return m_modulePages.value(module.data()); }

    // The editor page of a module by its type: 0 the common module editor, 2 the splicer editor,
    // bound to the module; null for another type.
    static QWidget *createModulePanel(QWidget *parent, const ModulePtr &module);

public slots:
    // Appends a common module with a free name and makes its row current.
    void addModule();

private:
    void addRow(const ModulePtr &module);

    QListWidget *m_list;
    QToolButton *m_add;
    QStackedWidget *m_pages;
    QMap<ZAbstractCentralCtrlModule *, QWidget *> m_modulePages;
    QList<ModulePtr> m_modules;
    QMap<int, QString> m_images;
};

} // namespace CentralControl
