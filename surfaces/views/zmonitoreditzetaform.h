#pragma once

#include "base/core/zglobal.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QWidget;
class ZRenderEditWidget;
namespace ZUILIB {
class ZCardWidget;
}

// The Zeta port editor's form: its widgets by object name.
struct ZV_EXPORT Ui_ZMonitorEditWidgetZeta
{
    ZUILIB::ZCardWidget *widgetControl = nullptr;
    // widget_input .. widget_input4, widget_output .. widget_output4.
    ZUILIB::ZCardWidget *widget_input[5] = {};
    ZUILIB::ZCardWidget *widget_output[5] = {};
    ZRenderEditWidget *renderWidget_ScreenEffectEdit = nullptr;
    QStackedWidget *stackedWidget = nullptr;

    // Output page (0).
    QLabel *label_portName_2 = nullptr;
    QCheckBox *checkBoxSetValidRect = nullptr;
    QLineEdit *lineEditValidWidth = nullptr;
    QLineEdit *lineEditValidHeight = nullptr;
    QCheckBox *checkBox_enableOutput = nullptr;
    QLineEdit *lineEdit_ScreenName_2 = nullptr;
    QLineEdit *lineEditDisplayX = nullptr;
    QLineEdit *lineEditDisplayY = nullptr;
    QLineEdit *lineEditDisplayW = nullptr;
    QLineEdit *lineEditDisplayH = nullptr;
    QSlider *slider_brightnessOut = nullptr;
    QSlider *slider_contrast_2 = nullptr;
    QCheckBox *checkBox_BackUp = nullptr;
    QComboBox *comboBox_DisplayPort_2 = nullptr;
    QComboBox *comboBox_Resolution = nullptr;
    QLineEdit *lineEdit_Width = nullptr;
    QLineEdit *lineEdit_Height = nullptr;

    // Input page (1).
    QLabel *label_portName = nullptr;
    QLabel *label_resoulution = nullptr;
    QRadioButton *radioButton = nullptr;
    QRadioButton *radioButton_Lyra = nullptr;
    QComboBox *comboBox_DisplayPort = nullptr;
    QComboBox *comboBox_mode = nullptr;
    QLineEdit *lineEdit_ScreenName = nullptr;
    QCheckBox *checkBox_hotBackup = nullptr;
    QComboBox *comboBox_hotInPut = nullptr;
    QCheckBox *checkBox_edid = nullptr;
    QLineEdit *lineEdit_edidWidth = nullptr;
    QLineEdit *lineEdit_edidHeight = nullptr;
    QSlider *slider_brightness = nullptr;
    QSlider *slider_contrast = nullptr;

    void setupUi(QWidget *editor);
};
