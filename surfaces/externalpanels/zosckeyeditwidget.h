#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"
#include "drivers/external/osc/zoscmanager.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
namespace ZUILIB {
class ZToolButton;
}

// The OSC mapping page: the address of each general and pre-plan action, selectable and copied
// with "复制", and the work mode of the actions that allow one, changeable while "btnStudy" is
// checked. Mode changes reach the OSC table at once; closing saves the mapping file when the
// table differs from the one the page opened with. GUI thread only.
class ZV_EXPORT ZOscKeyEditWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZOscKeyEditWidget(QWidget *parent = nullptr);
    // Saves the table when it changed.
    ~ZOscKeyEditWidget() override;

    // Opens the page in its frame dialog "OSC映射" over the parent, modally; deletes it afterwards.
    static void runDialog(QWidget *parent);

    // One tab per catalogue group except the effect parameters; the given one (else 0) current.
    void initTabs(int index);
    // Rebuilds the table for the group (sub-group -1 for groups without them).
    void fillTable(int group, int subGroup);

    QTabWidget *tabWidget() const { return m_tabs; }
    QTableWidget *tableWidget() const { return m_table; }
    QListWidget *listWidget() const { return m_list; }
    QLineEdit *addressEdit() const { return m_address; }
    QPushButton *copyButton() const { return m_copy; }
    ZUILIB::ZToolButton *studyButton() const { return m_study; }

public slots:
    void on_btnCopy_clicked();
    void on_tabWidget_currentChanged(int index);
    void on_listWidget_currentRowChanged(int row);
    void on_tableWidget_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void onModeChanged(int index);
    void onStudyToggled(bool checked);

private:
    void buildForm();

    ZOscManager::Table m_snapshot;
    QTabWidget *m_tabs = nullptr;
    ZUILIB::ZToolButton *m_study = nullptr;
    QListWidget *m_list = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_address = nullptr;
    QPushButton *m_copy = nullptr;
};
