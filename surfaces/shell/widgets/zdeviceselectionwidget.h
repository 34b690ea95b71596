#pragma once

#include <QStringList>
#include <functional>
#include <utility>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTableWidget;
struct ZNetData;
namespace ZUILIB {
class ZToolButton;
}

// Dialog content that lists the hosts of the multi-host network for one relation (mode: 2 master,
// 4 backup, 8 slave with check buttons, 16 display, 18 display or master) with IP, name, version
// and status, problems in red. Main thread only.
class ZV_EXPORT ZDeviceSelectionWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    // With preselect, the rows of names stored for the relation start checked (mode 8).
    ZDeviceSelectionWidget(int mode, bool preselect, QWidget *parent = nullptr);
    ~ZDeviceSelectionWidget() override;

    // Fills the table from the network; nothing without a valid network.
    void refreshDeviceList();
    // Replaces the rule that hides a host (true hides the connection name) before a refresh.
    void setDeviceFilter(const std::function<bool(const QString &)> &filter) { m_filter = filter; }
    // Adds the row of the name (or finds it) and updates it; true.
    bool addDeviceRow(const QString &name, const ZNetData &node);
    // The names of the checked rows in row order (empty outside mode 8).
    QStringList checkedNames() const;
    // The name of the current row; empty without one.
    QString selectedAddress() const;
    // Appends checkedNames to the QStringList behind result.
    void getParam(void *result) override;
    void checkAll();
    void uncheckAll();
    int rowCount() const;
    void setRefreshVisible(bool visible);
    // The row holding the name; -1 when none does.
    int rowOf(const QString &name) const;
    // Texts of a row's cells 1 to 4 and whether the version and status are red.
    QString cellText(int row, int column) const;
    bool isCellRed(int row, int column) const;
    QCheckBox *selectAllBox() const { return m_checkBox; }
    QFrame *selectAllFrame() const { return m_frame2; }

    // Status texts by code (0 idle ... 5 clock not synchronised); empty for other codes.
    static QString statusText(int code);
    // Runs the page for the relation in a dialog with Ok and Cancel. On Ok the checked names become
    // the relation's connections and message 2401 is posted; (names, accepted).
    static std::pair<QStringList, bool> chooseDevices(int mode, const QString &title);

public slots:
    void onSelctAllCheckChanged(int state);
    void checkBoxStateChanged();

private:
    void updateDeviceRow(const QString &name, const ZNetData &node);
    void updateSelectAllText();
    void setAllChecked(bool checked);
    ZUILIB::ZToolButton *rowButton(int row) const;
    QLabel *rowLabel(int row, int column) const;

    int m_mode;
    bool m_preselect;
    std::function<bool(const QString &)> m_filter;
    QTableWidget *m_table = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QFrame *m_frame2 = nullptr;
    ZUILIB::ZToolButton *m_refresh = nullptr;
};
