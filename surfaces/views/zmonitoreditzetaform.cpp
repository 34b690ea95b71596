#include "surfaces/views/zmonitoreditzetaform.h"

#include "base/toolkit/widgets/zdigitlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

#include "base/toolkit/uilib/zcardwidget.h"
#include "surfaces/views/zrendereditwidget.h"

namespace {

QString zetaText(const char *text)
{
    return QCoreApplication::translate("ZMonitorEditWidgetZeta", text);
}

template <class W>
W *named(QWidget *parent, const QString &name)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

QLineEdit *digits(QWidget *parent, const QString &name, int top)
{
    auto *edit = named<QLineEdit>(parent, name);
    edit->setValidator(new QIntValidator(0, top, edit));
    return edit;
}

QSlider *colourSlider(QWidget *parent, const QString &name)
{
    auto *slider = named<QSlider>(parent, name);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 255);
    return slider;
}

} // namespace

void Ui_ZMonitorEditWidgetZeta::setupUi(QWidget *editor)
{
    editor->setObjectName(QStringLiteral("ZMonitorEditWidgetZeta"));
    editor->resize(1177, 610);
    editor->setStyleSheet(QStringLiteral("QScrollArea#scrollArea,#scrollArea_2\n{\n\tborder: none;\n}"));
    auto *top = new QVBoxLayout(editor);
    auto *cards = new QHBoxLayout;
    cards->setSpacing(10);
    widgetControl = named<ZUILIB::ZCardWidget>(editor, QStringLiteral("widgetControl"));
    cards->addWidget(widgetControl);
    for (int i = 0; i < 5; ++i) {
        const QString suffix = i == 0 ? QString() : QString::number(i);
        widget_input[i] = named<ZUILIB::ZCardWidget>(editor, QStringLiteral("widget_input") + suffix);
        cards->addWidget(widget_input[i]);
    }
    for (int i = 0; i < 5; ++i) {
        const QString suffix = i == 0 ? QString() : QString::number(i);
        widget_output[i] = named<ZUILIB::ZCardWidget>(editor, QStringLiteral("widget_output") + suffix);
        cards->addWidget(widget_output[i]);
    }
    renderWidget_ScreenEffectEdit = named<ZRenderEditWidget>(editor, QStringLiteral("renderWidget_ScreenEffectEdit"));
    renderWidget_ScreenEffectEdit->setMinimumWidth(300);
    cards->addWidget(renderWidget_ScreenEffectEdit, 1);
    top->addLayout(cards, 1);

    stackedWidget = named<QStackedWidget>(editor, QStringLiteral("stackedWidget"));
    auto *outputPage = new QWidget;
    auto *out = new QFormLayout(outputPage);
    label_portName_2 = named<QLabel>(outputPage, QStringLiteral("label_portName_2"));
    out->addRow(label_portName_2);
    checkBoxSetValidRect = named<QCheckBox>(outputPage, QStringLiteral("checkBoxSetValidRect"));
    checkBoxSetValidRect->setText(zetaText("有效区域"));
    lineEditValidWidth = digits(outputPage, QStringLiteral("lineEditValidWidth"), 8000);
    lineEditValidHeight = digits(outputPage, QStringLiteral("lineEditValidHeight"), 8000);
    auto *valid = new QHBoxLayout;
    valid->addWidget(lineEditValidWidth);
    valid->addWidget(lineEditValidHeight);
    out->addRow(checkBoxSetValidRect, valid);
    checkBox_enableOutput = named<QCheckBox>(outputPage, QStringLiteral("checkBox_enableOutput"));
    checkBox_enableOutput->setText(zetaText("启用输出"));
    out->addRow(checkBox_enableOutput);
    lineEdit_ScreenName_2 = named<QLineEdit>(outputPage, QStringLiteral("lineEdit_ScreenName_2"));
    out->addRow(zetaText("屏幕名称："), lineEdit_ScreenName_2);
    lineEditDisplayX = digits(outputPage, QStringLiteral("lineEditDisplayX"), 49920);
    lineEditDisplayY = digits(outputPage, QStringLiteral("lineEditDisplayY"), 27904);
    lineEditDisplayW = digits(outputPage, QStringLiteral("lineEditDisplayW"), 49920);
    lineEditDisplayH = digits(outputPage, QStringLiteral("lineEditDisplayH"), 27904);
    auto *display = new QHBoxLayout;
    for (QLineEdit *edit : {lineEditDisplayX, lineEditDisplayY, lineEditDisplayW, lineEditDisplayH})
        display->addWidget(edit);
    out->addRow(zetaText("显示区域："), display);
    slider_brightnessOut = colourSlider(outputPage, QStringLiteral("slider_brightnessOut"));
    out->addRow(zetaText("亮度："), slider_brightnessOut);
    slider_contrast_2 = colourSlider(outputPage, QStringLiteral("slider_contrast_2"));
    out->addRow(zetaText("对比度："), slider_contrast_2);
    checkBox_BackUp = named<QCheckBox>(outputPage, QStringLiteral("checkBox_BackUp"));
    checkBox_BackUp->setText(zetaText("备份"));
    comboBox_DisplayPort_2 = named<QComboBox>(outputPage, QStringLiteral("comboBox_DisplayPort_2"));
    comboBox_DisplayPort_2->setEnabled(false);
    out->addRow(checkBox_BackUp, comboBox_DisplayPort_2);
    comboBox_Resolution = named<QComboBox>(outputPage, QStringLiteral("comboBox_Resolution"));
    comboBox_Resolution->addItem(zetaText("自定义"));
    for (const char *size : {"1024x768", "1280x720", "1280x768", "1280x800", "1280x960", "1280x1024", "1360x768",
                             "1366x768", "1400x1050", "1440x900", "1600x900", "1600x1200", "1680x1050", "1920x1080",
                             "1920x1200", "2048x1152", "2048x2000"})
        comboBox_Resolution->addItem(QString::fromLatin1(size));
    comboBox_Resolution->setMinimumSize(155, 22);
    // An edit out of range puts the last accepted size back
    const auto sizeEdit = [outputPage](const QString &name, const QString &text) {
        auto *edit = named<ZDigitLineEdit>(outputPage, name);
        edit->setRange(0, 8000);
        edit->setFixedSize(64, 22);
        edit->setText(text);
        return edit;
    };
    lineEdit_Width = sizeEdit(QStringLiteral("lineEdit_Width"), QStringLiteral("1920"));
    lineEdit_Height = sizeEdit(QStringLiteral("lineEdit_Height"), QStringLiteral("1080"));
    auto *resolution = new QHBoxLayout;
    resolution->addWidget(comboBox_Resolution);
    resolution->addWidget(lineEdit_Width);
    resolution->addWidget(lineEdit_Height);
    out->addRow(zetaText("分辨率："), resolution);
    stackedWidget->addWidget(outputPage);

    auto *inputPage = new QWidget;
    auto *in = new QFormLayout(inputPage);
    label_portName = named<QLabel>(inputPage, QStringLiteral("label_portName"));
    label_resoulution = named<QLabel>(inputPage, QStringLiteral("label_resoulution"));
    in->addRow(label_portName, label_resoulution);
    radioButton = named<QRadioButton>(inputPage, QStringLiteral("radioButton"));
    radioButton->setText(zetaText("常规接入"));
    radioButton_Lyra = named<QRadioButton>(inputPage, QStringLiteral("radioButton_Lyra"));
    radioButton_Lyra->setText(zetaText("Lyra控制台接入"));
    comboBox_DisplayPort = named<QComboBox>(inputPage, QStringLiteral("comboBox_DisplayPort"));
    auto *access = new QHBoxLayout;
    access->addWidget(radioButton);
    access->addWidget(radioButton_Lyra);
    access->addWidget(comboBox_DisplayPort);
    in->addRow(zetaText("接入方式："), access);
    comboBox_mode = named<QComboBox>(inputPage, QStringLiteral("comboBox_mode"));
    in->addRow(zetaText("信号有效模式："), comboBox_mode);
    lineEdit_ScreenName = named<QLineEdit>(inputPage, QStringLiteral("lineEdit_ScreenName"));
    in->addRow(zetaText("屏幕名称："), lineEdit_ScreenName);
    checkBox_hotBackup = named<QCheckBox>(inputPage, QStringLiteral("checkBox_hotBackup"));
    checkBox_hotBackup->setText(zetaText("热备份"));
    comboBox_hotInPut = named<QComboBox>(inputPage, QStringLiteral("comboBox_hotInPut"));
    in->addRow(checkBox_hotBackup, comboBox_hotInPut);
    checkBox_edid = named<QCheckBox>(inputPage, QStringLiteral("checkBox_edid"));
    checkBox_edid->setText(zetaText("自定义EDID"));
    lineEdit_edidWidth = digits(inputPage, QStringLiteral("lineEdit_edidWidth"), 2048);
    lineEdit_edidHeight = digits(inputPage, QStringLiteral("lineEdit_edidHeight"), 2048);
    auto *edid = new QHBoxLayout;
    edid->addWidget(lineEdit_edidWidth);
    edid->addWidget(lineEdit_edidHeight);
    in->addRow(checkBox_edid, edid);
    slider_brightness = colourSlider(inputPage, QStringLiteral("slider_brightness"));
    in->addRow(zetaText("亮度："), slider_brightness);
    slider_contrast = colourSlider(inputPage, QStringLiteral("slider_contrast"));
    in->addRow(zetaText("对比度："), slider_contrast);
    stackedWidget->addWidget(inputPage);
    top->addWidget(stackedWidget);
}
