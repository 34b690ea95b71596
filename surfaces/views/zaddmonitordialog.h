#pragma once

#include <QList>

#include "model/stage/st_monitorinfostru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QHBoxLayout;
class QLabel;
class QSessionManager;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class ZMonitorEditWidget;
namespace ZUILIB {
class ZToolButton;
}

// Body of the "添加显示口" dialog: name, bound display output (of this machine or of a display
// machine) and size of a new output. GUI thread only.
class ZV_EXPORT ZAddMonitorDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZAddMonitorDialog(const QString &name, int maxWidth, int maxHeight, QWidget *parent = nullptr);

    // The screen editor (ZMonitorEditWidget *): kept, and asked for its outputs' names.
    void setParam(void *param) override;
    // Fills the st_MonitorInfoStru: name, size, iBindPort, omni, address, userName and, for a
    // bound output, originalrect and edid. Other fields keep the caller's values.
    void getParam(void *result) override;
    void getFixedSize(int &width, int &height) override;

    // Form parts, for the dialog's callers and tests.
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *addressEdit() const { return m_addressEdit; }
    QLineEdit *widthEdit() const { return m_widthEdit; }
    QLineEdit *heightEdit() const { return m_heightEdit; }
    QListWidget *outputList() const { return m_list; }
    ZUILIB::ZToolButton *localToggle() const { return m_local; }
    const QList<st_MonitorInfoStru> &outputs() const { return m_outputs; }
    QStringList existingNames() const { return m_names; }
    // Makes the local toggle checked or not, as its click does.
    void setLocal(bool local);
    // Runs the device page for the kinds titled as given, showing display computers and, on a
    // master, the display-role hosts that list this host; the chosen address without its ":" part,
    // empty on Cancel, without a choice or without a network. Main thread.
    static QString chooseDisplayMachine(int kinds, const QString &title, QWidget *parent = nullptr);
    // The finder's filter: true hides the host of the connection name.
    static bool hidesDevice(const QString &connectionName);

public slots:
    void onNameEditFinished();
    void onCurrentRowChanged(int row);
    // Picks a display machine from the multi-host network (nothing without one).
    void find();
    void refresh();
    // A desktop log-off request while the dialog is open: with "Unattended" on it is let through
    // at once, otherwise left to the default handling.
    void onCommitDataRequest(QSessionManager &manager);
    // True while the dialog is open and "Unattended" is on.
    bool letsLogOffThrough() const;

private:
    void buildForm(int maxWidth, int maxHeight);
    void applyLocalToggle(bool checked);
    QString nextName() const;

    QList<st_MonitorInfoStru> m_outputs;
    QStringList m_names;
    ZMonitorEditWidget *m_editor = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_machineRow = nullptr;
    QLabel *m_machineLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    ZUILIB::ZToolButton *m_local = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    ZUILIB::ZToolButton *m_find = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_widthEdit = nullptr;
    QLineEdit *m_heightEdit = nullptr;
};
