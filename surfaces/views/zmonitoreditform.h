#pragma once

#include "base/core/zglobal.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QWidget;
class ZRenderEditWidget;
namespace ZUILIB {
class ZOrderListWidget;
class ZToolButton;
} // namespace ZUILIB

// The screen editor's form: its widgets by object name.
struct ZV_EXPORT Ui_ZMonitorEditWidget
{
    QFrame *frame_control = nullptr;
    QFrame *frame_3 = nullptr;
    ZUILIB::ZToolButton *btnAddMonitor = nullptr;
    QPushButton *btnMonitorArrow = nullptr;
    QListWidget *listWidget_monitor = nullptr;
    QFrame *frame_4 = nullptr;
    QPushButton *btnScreenArrow = nullptr;
    ZUILIB::ZToolButton *btnMoveDown = nullptr;
    ZUILIB::ZToolButton *btnMoveUp = nullptr;
    ZUILIB::ZToolButton *btnAddScreen = nullptr;
    ZUILIB::ZOrderListWidget *listWidget_screen = nullptr;
    QSplitter *splitter_Edit = nullptr;

    QGroupBox *groupBox = nullptr;
    ZRenderEditWidget *renderWidget_msMapEdit = nullptr;
    QFrame *frame_leftPanel = nullptr;
    QScrollArea *scrollArea = nullptr;
    QFrame *frame_10 = nullptr;
    QLineEdit *lineEdit_name = nullptr;
    ZUILIB::ZToolButton *chkLocal = nullptr;
    QPushButton *btnDisplayMark = nullptr;
    QFrame *frame_msMap_Display = nullptr;
    QLabel *label_display = nullptr;
    QLineEdit *lineEdit_ip = nullptr;
    ZUILIB::ZToolButton *btnFind = nullptr;
    QFrame *frame_displayOutPut = nullptr;
    QComboBox *comboBox_output = nullptr;
    QComboBox *comboBox_SplicingMode = nullptr;
    QPushButton *btnOmniSetting = nullptr;
    QSpinBox *spinBox_left_x = nullptr;
    QSpinBox *spinBox_left_y = nullptr;
    QSpinBox *spinBox_left_w = nullptr;
    QSpinBox *spinBox_left_h = nullptr;
    QFrame *frame_Correct = nullptr;
    QComboBox *cmb_Correct = nullptr;
    QPushButton *btn_Correct = nullptr;
    QFrame *frame_msMap_rotate = nullptr;
    QLabel *label_rotate = nullptr;
    QLineEdit *lineEdit_rotate = nullptr;

    QGroupBox *groupBox_2 = nullptr;
    ZRenderEditWidget *renderWidget_ScreenEffectEdit = nullptr;
    QFrame *frame_rightPanel = nullptr;
    QScrollArea *scrollArea_2 = nullptr;
    QFrame *frame_9 = nullptr;
    ZUILIB::ZToolButton *btnRestoreSpecial = nullptr;
    QStackedWidget *specialStacked = nullptr;
    QLabel *label_screenEffectEdit_name = nullptr;
    QSpinBox *spin_right_angle = nullptr;
    ZUILIB::ZToolButton *pBtnResetAngle = nullptr;
    QSpinBox *spin_right_x = nullptr;
    QSpinBox *spin_right_y = nullptr;
    QSpinBox *spin_right_w = nullptr;
    QSpinBox *spin_right_h = nullptr;
    ZUILIB::ZToolButton *pBtnResize = nullptr;
    ZUILIB::ZToolButton *pBtnRestoreFromLeft = nullptr;
    QLabel *label_physicsSize = nullptr;
    // spin_p1_x, spin_p1_y ... spin_p4_x, spin_p4_y.
    QSpinBox *spin_p[8] = {};

    // Builds the widget tree on the editor and gives it its texts.
    void setupUi(QWidget *editor);
    void retranslateUi(QWidget *editor);

private:
    QLabel *corners[4] = {};
    QLabel *monitorTitle = nullptr;
    QLabel *screenTitle = nullptr;
    QGroupBox *boxes[2] = {};
};
