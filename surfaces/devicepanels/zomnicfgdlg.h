#pragma once

#include <QSharedPointer>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QTabBar;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
struct st_OmniDevInfoStru;

// The Omni devices that reported over the serial control devices: inside devices are switched
// on and off, the outside device's resolution is chosen. Every change goes straight to the device
// through the Omni controller; nothing is kept. GUI thread.
class ZV_EXPORT ZOmniCfgDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    // The dialog's form, built in code in the shape of a designer form.
    struct Form
    {
        QVBoxLayout *verticalLayout = nullptr;
        QFrame *frame = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QTabBar *tabbar = nullptr;
        QFrame *frame_2 = nullptr;
        QVBoxLayout *verticalLayout_2 = nullptr;
        QTableWidget *tableWidget = nullptr;
        QLabel *notify = nullptr;

        void setupUi(QWidget *dialog);
        void retranslateUi(QWidget *dialog);
    };

    explicit ZOmniCfgDlg(QWidget *parent = nullptr);
    ~ZOmniCfgDlg() override;

    const Form &form() const { return *ui; }

protected slots:
    // Does nothing.
    void currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    // 0 fills the inside table, 1 the outside table.
    void currentOmniTypeChanged(int index);
    // Refreshes the row of devId when it belongs to the shown side.
    void OmniDevResolutionRatioChanged(bool inside, QString devId);
    // Refills the table when the shown side changed.
    void OmniDevsChanged(bool inside);
    void insideOmniDevOnOff(QString devid, bool isOn);
    void OmniDevResolutionRatio(QString devid, int index);

private:
    void setupTable();
    void fillInsideTable();
    void fillOutsideTable();
    void prepareTable(const QStringList &labels);
    // Columns 0 (port, devId as user data) and 1 of a new row; the row's index.
    int appendRow(const st_OmniDevInfoStru &record, const QString &name);
    void refreshRow(const QString &devId);

    Form *ui;
};
