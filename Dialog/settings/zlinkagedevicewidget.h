#pragma once

#include "zdialogcontentbase.h"
#include "zglobal.h"

class QComboBox;
class QPushButton;

// The splicer's user modes: "用户设置 1" to "用户设置 32", preset to the mode the splicer last
// acknowledged ("usermode"); "设置模式" asks the connected splicer for the chosen one. GUI thread.
class ZV_EXPORT ZLinkageDeviceWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZLinkageDeviceWidget(QWidget *parent = nullptr);

    QComboBox *modeBox() const { return m_modes; }
    QPushButton *setButton() const { return m_set; }

public slots:
    // Sends the chosen mode to the first splicer; nothing without a choice or a splicer.
    void setMode();

private:
    QComboBox *m_modes;
    QPushButton *m_set;
};
