#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QPushButton;
class QTableWidget;

// The serial port list: each control device of the serial device manager with its port, and
// for a port whose type was not recognised (or was chosen by the user) a box to choose the type.
// Follows the manager's devsChanged. GUI thread only.
class ZV_EXPORT ZComListDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZComListDlg(QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }

public slots:
    // Rebuilds the rows from the manager's devices.
    void refresh();
    // The splicer's user modes in a frame titled "设备联动" (from a splicer row's "用户模式").
    void showSplicerModes();

private:
    QWidget *splicerCell(const QString &name);
    QPushButton *modeButton(QWidget *cell);

    QTableWidget *m_table;
};
