#include "surfaces/dialogs/panels/zprogramfileargpageform.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "base/toolkit/widgets/zcombobox.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"

QFrame *ZProgramFileArgPageForm::row(QWidget *parent, QVBoxLayout *column, const char *name, QHBoxLayout **layout)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedHeight(30);
    frame->setStyleSheet(QStringLiteral("QFrame#%1{background:#1d1d1d;padding-left:4px;}").arg(QLatin1String(name)));
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(6);
    column->addWidget(frame);
    *layout = line;
    return frame;
}

QLabel *ZProgramFileArgPageForm::label(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(QLatin1String(name));
    row->addWidget(caption);
    return caption;
}

ZUILIB::ZToolButton *ZProgramFileArgPageForm::button(QWidget *parent, QHBoxLayout *row, const char *name,
                                                     const QString &text)
{
    auto *tool = new ZUILIB::ZToolButton(parent);
    tool->setObjectName(QLatin1String(name));
    tool->setText(text);
    row->addWidget(tool);
    return tool;
}

QLineEdit *ZProgramFileArgPageForm::lineEdit(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(70);
    row->addWidget(edit);
    return edit;
}

ZSlider *ZProgramFileArgPageForm::slider(QWidget *parent, QHBoxLayout *row, const char *name, int low, int high,
                                         int value)
{
    auto *bar = new ZSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(low, high);
    bar->setValue(value);
    row->addWidget(bar, 1);
    return bar;
}

QTimeEdit *ZProgramFileArgPageForm::timeEdit(QWidget *parent, QHBoxLayout *row, const char *name, const char *format)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QLatin1String(format));
    row->addWidget(edit, 1);
    return edit;
}

ZComboBox *ZProgramFileArgPageForm::comboBox(QWidget *parent, QHBoxLayout *row, const char *name)
{
    auto *box = new ZComboBox(parent);
    box->setObjectName(QLatin1String(name));
    row->addWidget(box, 1);
    return box;
}

QFrame *ZProgramFileArgPageForm::header(QWidget *parent, QVBoxLayout *column, const char *frameName,
                                        const char *foldName, ZUILIB::ZToolButton **fold, const char *labelName,
                                        const QString &caption, const char *restoreName,
                                        ZUILIB::ZToolButton **restore)
{
    QHBoxLayout *line = nullptr;
    QFrame *frame = row(parent, column, frameName, &line);
    *fold = button(parent, line, foldName);
    (*fold)->setFixedSize(16, 16);
    label(parent, line, labelName, caption);
    line->addStretch(1);
    if (restore) {
        *restore = button(parent, line, restoreName);
        (*restore)->setFixedSize(16, 16);
    }
    return frame;
}

QVBoxLayout *ZProgramFileArgPageForm::addGroup(const char *name)
{
    auto *group = new QVBoxLayout;
    group->setObjectName(QLatin1String(name));
    group->setSpacing(3);
    verticalLayout_4->addLayout(group);
    return group;
}

template <class Spin>
void ZProgramFileArgPageForm::sliderRows(QWidget *parent, QVBoxLayout *column, int low,
                                         std::initializer_list<SliderRow<Spin>> rows)
{
    for (const SliderRow<Spin> &r : rows) {
        QHBoxLayout *line = nullptr;
        *r.frame = row(parent, column, r.frameName, &line);
        label(parent, line, r.labelName, tr(r.caption));
        *r.bar = slider(parent, line, r.sliderName, low, 100, 0);
        auto *spin = new Spin(parent);
        spin->setObjectName(QLatin1String(r.spinName));
        spin->setRange(low, 100);
        spin->setKeyboardTracking(true);
        line->addWidget(spin);
        *r.spin = spin;
    }
}

void ZProgramFileArgPageForm::setupUi(QWidget *page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ZProgramFileArgPage"));
    page->resize(533, 1049);
    page->setWindowTitle(tr("ZProgramFileArgPage"));
    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    scrollArea = new QScrollArea(page);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 569, 1430);
    verticalLayout_4 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(3);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    QWidget *top = scrollAreaWidgetContents;
    QHBoxLayout *line = nullptr;

    // Name, layers, page turning
    frame_name = row(top, verticalLayout_4, "frame_name", &line);
    label(top, line, "label_13", tr("媒体名称 :"));
    label_mediaName = label(top, line, "label_mediaName", QString());
    label_mediaName->setFixedWidth(150);
    label_mediaName->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
    line->addStretch(1);
    btn_Lock = button(top, line, "btn_Lock");
    btn_Lock->setFixedSize(16, 16);
    btn_Lock->setCheckable(true);
    frame_layer = row(top, verticalLayout_4, "frame_layer", &line);
    label(top, line, "label_15", tr("层级调整 :"));
    btnMoveToTopLayer = button(top, line, "btnMoveToTopLayer");
    btnMoveToButtonLayer = button(top, line, "btnMoveToButtonLayer");
    btnMoveUpLayer = button(top, line, "btnMoveUpLayer");
    btnMoveDownLayer = button(top, line, "btnMoveDownLayer");
    for (ZUILIB::ZToolButton *layerButton : {btnMoveToTopLayer, btnMoveToButtonLayer, btnMoveUpLayer, btnMoveDownLayer})
        layerButton->setFixedSize(24, 24);
    line->addStretch(1);
    frame_pageTurning = row(top, verticalLayout_4, "frame_pageTurning", &line);
    label(top, line, "label_58", tr("媒体翻页 :"));
    btnPrevPage = button(top, line, "btnPrevPage", tr("上一页"));
    btnNextPage = button(top, line, "btnNextPage", tr("下一页"));
    label(top, line, "label_59", tr("跳转到"));
    lineEdit_page = lineEdit(top, line, "lineEdit_page", QStringLiteral("1"));
    lineEdit_page->setAlignment(Qt::AlignCenter);
    lineEdit_page->setMaximumWidth(45);
    label(top, line, "label_60", tr("页"));
    btnPlayPause = button(top, line, "btnPlayPause");
    line->addStretch(1);

    // Base group
    QVBoxLayout *verticalLayout_3 = addGroup("verticalLayout_3");
    frame = header(top, verticalLayout_3, "frame", "btnBaseGroup", &btnBaseGroup, "label", tr("基础"), nullptr, nullptr);
    frame->setFixedHeight(32);
    container_base = new QWidget(top);
    container_base->setObjectName(QStringLiteral("container_base"));
    container_base->setStyleSheet(QStringLiteral("QWidget#container_base{background:transparent;}"));
    auto *base = new QVBoxLayout(container_base);
    base->setContentsMargins(0, 0, 0, 0);
    base->setSpacing(3);
    verticalLayout_3->addWidget(container_base);
    QWidget *c = container_base;

    frame_continuePlayProgress = row(c, base, "frame_continuePlayProgress", &line);
    checkBox_playFromBeginWhenSwitch = button(c, line, "checkBox_playFromBeginWhenSwitch", tr("切换时从头开始播放"));
    line->addStretch(1);
    frame_enableTimeCut = row(c, base, "frame_enableTimeCut", &line);
    checkBox_enableTimeCut = button(c, line, "checkBox_enableTimeCut", tr("启用时间裁剪"));
    line->addStretch(1);
    frame_enableOutputPage = row(c, base, "frame_enableOutputPage", &line);
    checkBox_enableOutputPage = button(c, line, "checkBox_enableOutputPage", tr("输出页码,字号"));
    checkBox_enableOutputPage->setCheckable(true);
    label(c, line, "label_29", QString());
    lineEditPixSize = lineEdit(c, line, "lineEditPixSize", QString());
    line->addStretch(1);
    frame_officeDispModel = row(c, base, "frame_officeDispModel", &line);
    label(c, line, "label_39", tr("显示模式:"));
    cmbOfficeDispModel = comboBox(c, line, "cmbOfficeDispModel");
    cmbOfficeDispModel->setFixedWidth(223);
    cmbOfficeDispModel->addItem(tr("实时画面"));
    cmbOfficeDispModel->addItem(tr("预览下一页"));
    frame_startPage = row(c, base, "frame_startPage", &line);
    label(c, line, "label_62", tr("开始页码 :"));
    btnAutoStartPage = button(c, line, "btnAutoStartPage", tr("自动"));
    btnSpecifyStartPage = button(c, line, "btnSpecifyStartPage", tr("指定"));
    label_24 = label(c, line, "label_24", tr("第"));
    spinBox_startPage = new QSpinBox(c);
    spinBox_startPage->setObjectName(QStringLiteral("spinBox_startPage"));
    spinBox_startPage->setMaximum(9999);
    spinBox_startPage->setValue(1);
    spinBox_startPage->setAlignment(Qt::AlignCenter);
    line->addWidget(spinBox_startPage);
    label_35 = label(c, line, "label_35", tr("页"));
    line->addStretch(1);
    frame_playstart = row(c, base, "frame_playstart", &line);
    label(c, line, "label_2", tr("开始时间 :"));
    timeEdit_PlayPos = timeEdit(c, line, "timeEdit_PlayPos", "HH:mm:ss:zzz");
    btnAcquireStartTime = button(c, line, "btnAcquireStartTime");
    btnRestoreStartTime = button(c, line, "btnRestoreStartTime");
    frame_playEnd = row(c, base, "frame_playEnd", &line);
    label(c, line, "label_4", tr("结束时间 :"));
    timeEdit_PlayEnd = timeEdit(c, line, "timeEdit_PlayEnd", "HH:mm:ss:zzz");
    btnAcquireEndTime = button(c, line, "btnAcquireEndTime");
    btnRestoreEndTime = button(c, line, "btnRestoreEndTime");
    for (ZUILIB::ZToolButton *timeButton : {btnAcquireStartTime, btnRestoreStartTime, btnAcquireEndTime, btnRestoreEndTime})
        timeButton->setFixedSize(20, 20);
    frame_playstart_2 = row(c, base, "frame_playstart_2", &line);
    label(c, line, "label_3", tr("开播时间 :"));
    timeEdit_LineBegin = timeEdit(c, line, "timeEdit_LineBegin", "HH:mm:ss:zzz");
    frame_playstart_3 = row(c, base, "frame_playstart_3", &line);
    label(c, line, "label_8", tr("播放时长 :"));
    timeEdit_LineLenth = timeEdit(c, line, "timeEdit_LineLenth", "HH:mm:ss:zzz");
    frame_playMode = row(c, base, "frame_playMode", &line);
    label(c, line, "label_38", tr("播放模式 :"));
    cmbPlayMode = comboBox(c, line, "cmbPlayMode");
    frame_playMode_2 = row(c, base, "frame_playMode_2", &line);
    label(c, line, "label_49", QString());
    spinBox_playCount = new QSpinBox(c);
    spinBox_playCount->setObjectName(QStringLiteral("spinBox_playCount"));
    spinBox_playCount->setValue(1);
    line->addWidget(spinBox_playCount, 1);
    timeEdit_PlayTime = timeEdit(c, line, "timeEdit_PlayTime", "HH:mm:ss:zzz");
    frame_endMode = row(c, base, "frame_endMode", &line);
    label(c, line, "label_21", tr("结束模式 :"));
    cmbEndMode = comboBox(c, line, "cmbEndMode");
    frame_endMode_2 = row(c, base, "frame_endMode_2", &line);
    label(c, line, "label_26", QString());
    cmbPreplanList = comboBox(c, line, "cmbPreplanList");
    frame_volume = row(c, base, "frame_volume", &line);
    label(c, line, "label_10", tr("音量调节 :"));
    btnVolumCtrl = button(c, line, "btnVolumCtrl");
    btnVolumCtrl->setFixedSize(20, 20);
    slider_volume = slider(c, line, "slider_volume", 0, 100, 100);
    lineEdit_Volume = lineEdit(c, line, "lineEdit_Volume", QStringLiteral("100"));
    frame_position = row(c, base, "frame_position", &line);
    label(c, line, "label_5", tr("位置 :"));
    label(c, line, "label_6", QStringLiteral("X"));
    lineEdit_XAxis = lineEdit(c, line, "lineEdit_XAxis", QStringLiteral("0"));
    label(c, line, "label_7", QStringLiteral("Y"));
    lineEdit_YAxis = lineEdit(c, line, "lineEdit_YAxis", QStringLiteral("0"));
    line->addStretch(1);
    frame_size = row(c, base, "frame_size", &line);
    label(c, line, "label_11", tr("大小 :"));
    label(c, line, "label_12", QStringLiteral("W"));
    lineEdit_Width = lineEdit(c, line, "lineEdit_Width", QStringLiteral("0"));
    label(c, line, "label_22", QStringLiteral("H"));
    lineEdit_Height = lineEdit(c, line, "lineEdit_Height", QStringLiteral("0"));
    line->addStretch(1);
    frame_rotate = row(c, base, "frame_rotate", &line);
    label(c, line, "label_14", tr("旋转 :"));
    lineEdit_Angle = lineEdit(c, line, "lineEdit_Angle", QStringLiteral("0"));
    label(c, line, "label_36", tr("度"));
    btnRestoreRotate = button(c, line, "btnRestoreRotate");
    btnRestoreRotate->setFixedSize(20, 20);
    line->addStretch(1);
    frame_opacity = row(c, base, "frame_opacity", &line);
    label(c, line, "label_16", tr("透明度 :"));
    slider_opacity = slider(c, line, "slider_opacity", 0, 100, 100);
    lineEdit_Opacity = lineEdit(c, line, "lineEdit_Opacity", QStringLiteral("100"));
    frame_2 = row(c, base, "frame_2", &line);
    Chk_keepAspect = button(c, line, "Chk_keepAspect", tr("保持比例"));
    Chk_transparent = button(c, line, "Chk_transparent", tr("透明"));
    line->addStretch(1);
    frame_filealpha_enabled_2 = row(c, base, "frame_filealpha_enabled_2", &line);
    checkBox_YC = button(c, line, "checkBox_YC", tr("启用Y/C伸张"));
    line->addStretch(1);
    frame_filealpha_enabled = row(c, base, "frame_filealpha_enabled", &line);
    checkBox_fileAlpha = button(c, line, "checkBox_fileAlpha", tr("启用透明通道"));
    line->addStretch(1);

    // Sound
    QVBoxLayout *verticalLayout_5 = addGroup("verticalLayout_5");
    frame_channelMapping = header(top, verticalLayout_5, "frame_channelMapping", "btn_Fold", &btn_Fold, "label_EffName",
                                  tr("声道映射"), "btn_ChannelMappingRestore", &btn_ChannelMappingRestore);
    frame_soundCard = row(top, verticalLayout_5, "frame_soundCard", &line);
    label(top, line, "label_23", tr("声卡 :"));
    cmbSoundCard = comboBox(top, line, "cmbSoundCard");
    frame_channel = row(top, verticalLayout_5, "frame_channel", &line);
    label(top, line, "label_25", tr("声道 :"));
    btnSoundChannelSet = button(top, line, "btnSoundChannelSet");
    btnSoundChannelSet->setFixedSize(20, 20);
    line->addStretch(1);

    // Colour
    QVBoxLayout *verticalLayout_6 = addGroup("verticalLayout_6");
    frame_HSLAA = header(top, verticalLayout_6, "frame_HSLAA", "btn_FoldHsLA", &btn_FoldHsLA, "label_EffName_2",
                         tr("色度调整"), "btn_RestoreHSLA", &btn_RestoreHSLA);
    sliderRows<QSpinBox>(top, verticalLayout_6, -100,
                         {{&frame_6, "frame_6", "label_9", "亮度：", "slider_L", "spin_L", &slider_L, &spin_L},
                          {&frame_8, "frame_8", "label_17", "饱和度：", "slider_BH", "spin_BH", &slider_BH, &spin_BH},
                          {&frame_7, "frame_7", "label_18", "对比度：", "slider_DB", "spin_DB", &slider_DB, &spin_DB}});

    // Mirror
    QVBoxLayout *verticalLayout_8 = addGroup("verticalLayout_8");
    frame_HSLAA_2 = header(top, verticalLayout_8, "frame_HSLAA_2", "btn_FoldMirror", &btn_FoldMirror, "label_EffName_4",
                           tr("镜像"), "btn_RestoreMirror", &btn_RestoreMirror);
    frame_3 = row(top, verticalLayout_8, "frame_3", &line);
    checkBox_H = button(top, line, "checkBox_H", tr("水平"));
    checkBox_V = button(top, line, "checkBox_V", tr("垂直"));
    line->addStretch(1);

    // Clip
    QVBoxLayout *verticalLayout_7 = addGroup("verticalLayout_7");
    frame_CLIP = header(top, verticalLayout_7, "frame_CLIP", "btn_FoldClip", &btn_FoldClip, "label_EffName_3",
                        tr("裁剪"), "btn_RestoreClip", &btn_RestoreClip);
    frame_cut_mode = row(top, verticalLayout_7, "frame_cut_mode", &line);
    btnCutStretch = button(top, line, "btnCutStretch", tr("拉伸"));
    line->addStretch(1);
    frame_mode = row(top, verticalLayout_7, "frame_mode", &line);
    label(top, line, "label_63", tr("方式："));
    radio_Rate = button(top, line, "radio_Rate", tr("按比例"));
    radio_Pixel = button(top, line, "radio_Pixel", tr("按像素"));
    line->addStretch(1);
    sliderRows<QDoubleSpinBox>(
        top, verticalLayout_7, 0,
        {{&frame_5, "frame_5", "label_19", "上：", "slider_Top", "spin_Top", &slider_Top, &spin_Top},
         {&frame_9, "frame_9", "label_20", "下：", "slider_Bottom", "spin_Bottom", &slider_Bottom, &spin_Bottom},
         {&frame_10, "frame_10", "label_27", "左：", "slider_Left", "spin_Left", &slider_Left, &spin_Left},
         {&frame_11, "frame_11", "label_28", "右：", "slider_Right", "spin_Right", &slider_Right, &spin_Right}});

    // Time code
    QVBoxLayout *verticalLayout_10 = addGroup("verticalLayout_10");
    frame_timecode = header(top, verticalLayout_10, "frame_timecode", "btn_FoldTimeCode", &btn_FoldTimeCode,
                            "label_EffName_6", tr("发送时间码"), "btn_TimeCodeSend", &btn_TimeCodeSend);
    frame_timecode_arg0 = row(top, verticalLayout_10, "frame_timecode_arg0", &line);
    label(top, line, "label_EffName_7", tr("偏移时间："));
    te_timeCodeOffset = timeEdit(top, line, "te_timeCodeOffset", "hh:mm:ss:zzz");

    layout_EffectGroup = new QVBoxLayout;
    layout_EffectGroup->setObjectName(QStringLiteral("layout_EffectGroup"));
    layout_EffectGroup->setSpacing(3);
    verticalLayout_4->addLayout(layout_EffectGroup);
    verticalLayout_4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    clipModes = new QButtonGroup(page);
    clipModes->addButton(radio_Pixel);
    clipModes->addButton(radio_Rate);
    startPageModes = new QButtonGroup(page);
    startPageModes->addButton(btnAutoStartPage);
    startPageModes->addButton(btnSpecifyStartPage);

    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);

    page->setStyleSheet(QStringLiteral(
        "QScrollArea#scrollArea{background:#0b0b0b;} QComboBox{background:#0b0b0b;} QLabel{color:#bbbbbb;}"));
}
