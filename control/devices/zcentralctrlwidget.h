#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "zabstractcentralctrlmodule.h"
#include "zglobal.h"

class QListWidget;
class QToolButton;

namespace CentralControl {

// The central-control configuration page: the module list, built from the manager's envelope
// so that the page edits copies, and the two picture paths. Adding makes a common module with
// the first free name "模块N". The command editors of the modules are not part of this page yet.
// GUI thread only.
class ZV_EXPORT ZCentralCtrlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZCentralCtrlWidget(QWidget *parent = nullptr);

    QList<ModulePtr> moduleList() const { return m_modules; }
    QMap<int, QString> imageMap() const { return m_images; }
    void setImage(int key, const QString &path) { m_images[key] = path; }
    QListWidget *listWidget() const { return m_list; }

public slots:
    // Appends a common module with a free name and makes its row current.
    void addModule();

private:
    void addRow(const ModulePtr &module);

    QListWidget *m_list;
    QToolButton *m_add;
    QList<ModulePtr> m_modules;
    QMap<int, QString> m_images;
};

} // namespace CentralControl
