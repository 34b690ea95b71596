#pragma once

#include <QCoreApplication>
#include <initializer_list>

class QButtonGroup;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTimeEdit;
class QVBoxLayout;
class QWidget;
class ZComboBox;
class ZSlider;
namespace ZUILIB {
class ZToolButton;
}

// The widget tree of the program file property page: every row, control and caption by its object
// name. setupUi builds it on the page; the page's own code fills values and connections.
struct ZProgramFileArgPageForm
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramFileArgPage)

public:
    void setupUi(QWidget *page);

    QVBoxLayout *verticalLayout = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;

    QFrame *frame_name = nullptr, *frame_layer = nullptr, *frame_pageTurning = nullptr;
    QLabel *label_mediaName = nullptr;
    ZUILIB::ZToolButton *btn_Lock = nullptr;
    ZUILIB::ZToolButton *btnMoveToTopLayer = nullptr, *btnMoveToButtonLayer = nullptr;
    ZUILIB::ZToolButton *btnMoveUpLayer = nullptr, *btnMoveDownLayer = nullptr;
    ZUILIB::ZToolButton *btnPrevPage = nullptr, *btnNextPage = nullptr, *btnPlayPause = nullptr;
    QLineEdit *lineEdit_page = nullptr;

    QFrame *frame = nullptr;
    ZUILIB::ZToolButton *btnBaseGroup = nullptr;
    QWidget *container_base = nullptr;
    QFrame *frame_continuePlayProgress = nullptr, *frame_enableTimeCut = nullptr, *frame_enableOutputPage = nullptr;
    QFrame *frame_officeDispModel = nullptr, *frame_startPage = nullptr, *frame_playstart = nullptr;
    QFrame *frame_playEnd = nullptr, *frame_playstart_2 = nullptr, *frame_playstart_3 = nullptr;
    QFrame *frame_playMode = nullptr, *frame_playMode_2 = nullptr, *frame_endMode = nullptr, *frame_endMode_2 = nullptr;
    QFrame *frame_volume = nullptr, *frame_position = nullptr, *frame_size = nullptr, *frame_rotate = nullptr;
    QFrame *frame_opacity = nullptr, *frame_2 = nullptr, *frame_filealpha_enabled_2 = nullptr;
    QFrame *frame_filealpha_enabled = nullptr;
    ZUILIB::ZToolButton *checkBox_playFromBeginWhenSwitch = nullptr, *checkBox_enableTimeCut = nullptr;
    ZUILIB::ZToolButton *checkBox_enableOutputPage = nullptr;
    QLineEdit *lineEditPixSize = nullptr;
    ZComboBox *cmbOfficeDispModel = nullptr;
    ZUILIB::ZToolButton *btnAutoStartPage = nullptr, *btnSpecifyStartPage = nullptr;
    QLabel *label_24 = nullptr, *label_35 = nullptr;
    QSpinBox *spinBox_startPage = nullptr;
    QTimeEdit *timeEdit_PlayPos = nullptr, *timeEdit_PlayEnd = nullptr;
    ZUILIB::ZToolButton *btnAcquireStartTime = nullptr, *btnRestoreStartTime = nullptr;
    ZUILIB::ZToolButton *btnAcquireEndTime = nullptr, *btnRestoreEndTime = nullptr;
    QTimeEdit *timeEdit_LineBegin = nullptr, *timeEdit_LineLenth = nullptr;
    ZComboBox *cmbPlayMode = nullptr;
    QSpinBox *spinBox_playCount = nullptr;
    QTimeEdit *timeEdit_PlayTime = nullptr;
    ZComboBox *cmbEndMode = nullptr;
    ZComboBox *cmbPreplanList = nullptr;
    ZUILIB::ZToolButton *btnVolumCtrl = nullptr;
    ZSlider *slider_volume = nullptr;
    QLineEdit *lineEdit_Volume = nullptr;
    QLineEdit *lineEdit_XAxis = nullptr, *lineEdit_YAxis = nullptr, *lineEdit_Width = nullptr, *lineEdit_Height = nullptr;
    QLineEdit *lineEdit_Angle = nullptr;
    ZUILIB::ZToolButton *btnRestoreRotate = nullptr;
    ZSlider *slider_opacity = nullptr;
    QLineEdit *lineEdit_Opacity = nullptr;
    ZUILIB::ZToolButton *Chk_keepAspect = nullptr, *Chk_transparent = nullptr;
    ZUILIB::ZToolButton *checkBox_YC = nullptr, *checkBox_fileAlpha = nullptr;

    QFrame *frame_channelMapping = nullptr, *frame_soundCard = nullptr, *frame_channel = nullptr;
    ZUILIB::ZToolButton *btn_Fold = nullptr, *btn_ChannelMappingRestore = nullptr, *btnSoundChannelSet = nullptr;
    ZComboBox *cmbSoundCard = nullptr;

    QFrame *frame_HSLAA = nullptr, *frame_6 = nullptr, *frame_8 = nullptr, *frame_7 = nullptr;
    ZUILIB::ZToolButton *btn_FoldHsLA = nullptr, *btn_RestoreHSLA = nullptr;
    ZSlider *slider_L = nullptr, *slider_BH = nullptr, *slider_DB = nullptr;
    QSpinBox *spin_L = nullptr, *spin_BH = nullptr, *spin_DB = nullptr;

    QFrame *frame_HSLAA_2 = nullptr, *frame_3 = nullptr;
    ZUILIB::ZToolButton *btn_FoldMirror = nullptr, *btn_RestoreMirror = nullptr, *checkBox_H = nullptr, *checkBox_V = nullptr;

    QFrame *frame_CLIP = nullptr, *frame_cut_mode = nullptr, *frame_mode = nullptr;
    QFrame *frame_5 = nullptr, *frame_9 = nullptr, *frame_10 = nullptr, *frame_11 = nullptr;
    ZUILIB::ZToolButton *btn_FoldClip = nullptr, *btn_RestoreClip = nullptr, *btnCutStretch = nullptr;
    ZUILIB::ZToolButton *radio_Rate = nullptr, *radio_Pixel = nullptr;
    ZSlider *slider_Top = nullptr, *slider_Bottom = nullptr, *slider_Left = nullptr, *slider_Right = nullptr;
    QDoubleSpinBox *spin_Top = nullptr, *spin_Bottom = nullptr, *spin_Left = nullptr, *spin_Right = nullptr;

    QFrame *frame_timecode = nullptr, *frame_timecode_arg0 = nullptr;
    ZUILIB::ZToolButton *btn_FoldTimeCode = nullptr, *btn_TimeCodeSend = nullptr;
    QTimeEdit *te_timeCodeOffset = nullptr;

    QVBoxLayout *layout_EffectGroup = nullptr;
    QButtonGroup *clipModes = nullptr;
    QButtonGroup *startPageModes = nullptr;

private:
    // A group of rows, added to the page's column.
    QVBoxLayout *addGroup(const char *name);
    // A row of a caption, a slider and its spin box, from low to 100.
    template <class Spin>
    struct SliderRow
    {
        QFrame **frame;
        const char *frameName, *labelName, *caption, *sliderName, *spinName;
        ZSlider **bar;
        Spin **spin;
    };
    template <class Spin>
    void sliderRows(QWidget *parent, QVBoxLayout *column, int low, std::initializer_list<SliderRow<Spin>> rows);
    QFrame *row(QWidget *parent, QVBoxLayout *column, const char *name, QHBoxLayout **layout);
    QLabel *label(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text);
    ZUILIB::ZToolButton *button(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text = QString());
    QLineEdit *lineEdit(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text);
    ZSlider *slider(QWidget *parent, QHBoxLayout *row, const char *name, int low, int high, int value);
    QTimeEdit *timeEdit(QWidget *parent, QHBoxLayout *row, const char *name, const char *format);
    ZComboBox *comboBox(QWidget *parent, QHBoxLayout *row, const char *name);
    // A header row of a group: fold button, caption, and an optional restore button.
    QFrame *header(QWidget *parent, QVBoxLayout *column, const char *frameName, const char *foldName,
                   ZUILIB::ZToolButton **fold, const char *labelName, const QString &caption,
                   const char *restoreName, ZUILIB::ZToolButton **restore);
};
