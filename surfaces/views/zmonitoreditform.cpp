#include "surfaces/views/zmonitoreditform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>

#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/views/zrendereditwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {

QString editText(const char *text)
{
    return QCoreApplication::translate("ZMonitorEditWidget", text);
}

QFrame *panelRow(QWidget *parent, const QString &name, QHBoxLayout **layout)
{
    auto *row = new QFrame(parent);
    row->setObjectName(name);
    row->setMinimumSize(574, 25);
    *layout = new QHBoxLayout(row);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel *rowLabel(QWidget *parent, const char *text)
{
    auto *label = new QLabel(editText(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setIndent(14);
    return label;
}

QSpinBox *spinBox(QWidget *parent, const QString &name, int width = 87)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setFixedWidth(width);
    return box;
}

ZUILIB::ZToolButton *toolButton(QWidget *parent, const QString &name, int size)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size, size);
    return button;
}

// Header row of a list: arrow, title, then the given buttons.
QFrame *listHeader(QWidget *parent, QPushButton **arrow, QLabel **title, const QList<QWidget *> &buttons)
{
    auto *header = new QFrame(parent);
    header->setFixedHeight(32);
    header->setStyleSheet(QStringLiteral("background:#255085;"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(6, 0, 16, 0);
    layout->setSpacing(5);
    *arrow = new QPushButton(header);
    (*arrow)->setFixedSize(22, 32);
    (*arrow)->setStyleSheet(QStringLiteral("background: transparent;\nborder: none;"));
    layout->addWidget(*arrow);
    *title = new QLabel(header);
    layout->addWidget(*title);
    layout->addStretch();
    for (QWidget *button : buttons) {
        button->setParent(header);
        layout->addWidget(button);
    }
    return header;
}

} // namespace

void Ui_ZMonitorEditWidget::setupUi(QWidget *editor)
{
    if (editor->objectName().isEmpty())
        editor->setObjectName(QStringLiteral("ZMonitorEditWidget"));
    editor->resize(1358, 834);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editor->setStyleSheet(QStringLiteral(
        "QScrollArea#scrollArea,#scrollArea_2{border:none;}\n"
        "QSplitter{height:1px;background:rgb(60,61,65);}\nQSplitter::handle{height:5px; background:rgb(60,61,65);}\n"
        "QLabel{background:transparent;}\n"
        "QGroupBox{background:transparent;border-top:1px solid gray;border-radius:0px;margin-top:3ex;}\n"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top center;padding:0 3px;}"));
    auto *top = new QHBoxLayout(editor);
    top->setSpacing(4);
    top->setContentsMargins(0, 0, 0, 2);

    // Left column: outputs and screens.
    frame_control = new QFrame(editor);
    frame_control->setObjectName(QStringLiteral("frame_control"));
    frame_control->setFixedWidth(150);
    frame_control->setStyleSheet(QStringLiteral(
        "QFrame#frame_3,QFrame#frame_4{border:1px solid #555555;}\nQListWidget{border:none;}\n"
        "QListWidget::item:selected:!active{background:transparent;}"));
    auto *column = new QVBoxLayout(frame_control);
    column->setSpacing(8);
    column->setContentsMargins(0, 0, 0, 0);
    frame_3 = new QFrame(frame_control);
    frame_3->setObjectName(QStringLiteral("frame_3"));
    auto *monitors = new QVBoxLayout(frame_3);
    monitors->setContentsMargins(0, 0, 0, 0);
    btnAddMonitor = toolButton(frame_3, QStringLiteral("btnAddMonitor"), 14);
    monitors->addWidget(listHeader(frame_3, &btnMonitorArrow, &monitorTitle, {btnAddMonitor}));
    listWidget_monitor = new QListWidget(frame_3);
    listWidget_monitor->setObjectName(QStringLiteral("listWidget_monitor"));
    listWidget_monitor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget_monitor->setStyleSheet(QStringLiteral("\tbackground:#3C3D41;"));
    monitors->addWidget(listWidget_monitor);
    column->addWidget(frame_3, 4);
    frame_4 = new QFrame(frame_control);
    frame_4->setObjectName(QStringLiteral("frame_4"));
    frame_4->setMinimumHeight(360);
    auto *screens = new QVBoxLayout(frame_4);
    screens->setContentsMargins(0, 0, 0, 0);
    btnMoveDown = toolButton(frame_4, QStringLiteral("btnMoveDown"), 14);
    btnMoveUp = toolButton(frame_4, QStringLiteral("btnMoveUp"), 14);
    btnAddScreen = toolButton(frame_4, QStringLiteral("btnAddScreen"), 14);
    screens->addWidget(listHeader(frame_4, &btnScreenArrow, &screenTitle, {btnMoveDown, btnMoveUp, btnAddScreen}));
    listWidget_screen = new ZUILIB::ZOrderListWidget(frame_4);
    listWidget_screen->setObjectName(QStringLiteral("listWidget_screen"));
    listWidget_screen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget_screen->setStyleSheet(QStringLiteral("\tbackground:#3C3D41;"));
    screens->addWidget(listWidget_screen);
    column->addWidget(frame_4, 6);
    top->addWidget(frame_control);

    splitter_Edit = new QSplitter(Qt::Horizontal, editor);
    splitter_Edit->setObjectName(QStringLiteral("splitter_Edit"));
    splitter_Edit->setMinimumWidth(500);
    splitter_Edit->setHandleWidth(12);
    splitter_Edit->setOpaqueResize(true);
    splitter_Edit->setChildrenCollapsible(false);
    top->addWidget(splitter_Edit);

    // Left half: the mapping canvas and its panel.
    auto *left = new QFrame(splitter_Edit);
    left->setObjectName(QStringLiteral("frame_msMapEdit"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setSpacing(10);
    leftLayout->setContentsMargins(7, 0, 0, 0);
    groupBox = new QGroupBox(left);
    boxes[0] = groupBox;
    auto *groupLayout = new QVBoxLayout(groupBox);
    groupLayout->setContentsMargins(0, 15, 0, 0);
    renderWidget_msMapEdit = new ZRenderEditWidget(groupBox);
    renderWidget_msMapEdit->setObjectName(QStringLiteral("renderWidget_msMapEdit"));
    groupLayout->addWidget(renderWidget_msMapEdit);
    leftLayout->addWidget(groupBox, 1);
    frame_leftPanel = new QFrame(left);
    frame_leftPanel->setObjectName(QStringLiteral("frame_leftPanel"));
    frame_leftPanel->setFixedHeight(168);
    frame_leftPanel->setStyleSheet(QStringLiteral("QFrame#frame_leftPanel{border:1px solid #555555;}\n"));
    auto *leftPanelLayout = new QVBoxLayout(frame_leftPanel);
    leftPanelLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(frame_leftPanel);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    auto *leftContents = new QWidget;
    leftContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    leftContents->setMinimumWidth(574);
    leftContents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{background:#3C3D41;}"));
    auto *rows = new QVBoxLayout(leftContents);
    rows->setSpacing(5);
    rows->setContentsMargins(0, 11, 0, 5);
    QHBoxLayout *row = nullptr;
    QFrame *nameRow = panelRow(leftContents, QStringLiteral("frame_msMapEditName"), &row);
    row->addWidget(rowLabel(nameRow, "名称:"));
    lineEdit_name = new QLineEdit(nameRow);
    lineEdit_name->setObjectName(QStringLiteral("lineEdit_name"));
    lineEdit_name->setFixedWidth(185);
    row->addWidget(lineEdit_name);
    chkLocal = new ZUILIB::ZToolButton(nameRow);
    chkLocal->setObjectName(QStringLiteral("chkLocal"));
    chkLocal->setMinimumSize(51, 20);
    row->addWidget(chkLocal);
    btnDisplayMark = new QPushButton(nameRow);
    btnDisplayMark->setObjectName(QStringLiteral("btnDisplayMark"));
    btnDisplayMark->setFixedSize(72, 23);
    btnDisplayMark->setStyleSheet(QStringLiteral("background:#257FED; color:white; border-radius: 2px;"));
    row->addWidget(btnDisplayMark);
    row->addStretch();
    rows->addWidget(nameRow);

    frame_10 = new QFrame(leftContents);
    frame_10->setObjectName(QStringLiteral("frame_10"));
    auto *inner = new QVBoxLayout(frame_10);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(5);
    frame_msMap_Display = panelRow(frame_10, QStringLiteral("frame_msMap_Display"), &row);
    label_display = rowLabel(frame_msMap_Display, "显示机:");
    row->addWidget(label_display);
    lineEdit_ip = new QLineEdit(frame_msMap_Display);
    lineEdit_ip->setObjectName(QStringLiteral("lineEdit_ip"));
    lineEdit_ip->setFixedSize(185, 22);
    row->addWidget(lineEdit_ip);
    btnFind = new ZUILIB::ZToolButton(frame_msMap_Display);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setFixedWidth(40);
    row->addWidget(btnFind);
    row->addStretch();
    inner->addWidget(frame_msMap_Display);
    frame_displayOutPut = panelRow(frame_10, QStringLiteral("frame_displayOutPut"), &row);
    row->addWidget(rowLabel(frame_displayOutPut, "显卡输出："));
    comboBox_output = new QComboBox(frame_displayOutPut);
    comboBox_output->setObjectName(QStringLiteral("comboBox_output"));
    comboBox_output->setFixedWidth(185);
    row->addWidget(comboBox_output);
    row->addWidget(rowLabel(frame_displayOutPut, "拼接模式："));
    comboBox_SplicingMode = new QComboBox(frame_displayOutPut);
    comboBox_SplicingMode->setObjectName(QStringLiteral("comboBox_SplicingMode"));
    comboBox_SplicingMode->setFixedWidth(86);
    row->addWidget(comboBox_SplicingMode);
    btnOmniSetting = new QPushButton(frame_displayOutPut);
    btnOmniSetting->setObjectName(QStringLiteral("btnOmniSetting"));
    btnOmniSetting->setFixedWidth(60);
    row->addWidget(btnOmniSetting);
    row->addStretch();
    inner->addWidget(frame_displayOutPut);
    QFrame *posRow = panelRow(frame_10, QStringLiteral("frame_msMapEditPos"), &row);
    row->addWidget(rowLabel(posRow, "位置:"));
    row->addWidget(new QLabel(QStringLiteral("X"), posRow));
    spinBox_left_x = spinBox(posRow, QStringLiteral("spinBox_left_x"));
    row->addWidget(spinBox_left_x);
    row->addWidget(new QLabel(QStringLiteral("Y"), posRow));
    spinBox_left_y = spinBox(posRow, QStringLiteral("spinBox_left_y"));
    row->addWidget(spinBox_left_y);
    row->addStretch();
    inner->addWidget(posRow);
    QFrame *sizeRow = panelRow(frame_10, QStringLiteral("frame_msMapEditSize"), &row);
    row->addWidget(rowLabel(sizeRow, "显示尺寸:"));
    row->addWidget(new QLabel(QStringLiteral("W"), sizeRow));
    spinBox_left_w = spinBox(sizeRow, QStringLiteral("spinBox_left_w"));
    row->addWidget(spinBox_left_w);
    row->addWidget(new QLabel(QStringLiteral("H"), sizeRow));
    spinBox_left_h = spinBox(sizeRow, QStringLiteral("spinBox_left_h"));
    row->addWidget(spinBox_left_h);
    row->addStretch();
    inner->addWidget(sizeRow);
    frame_Correct = panelRow(frame_10, QStringLiteral("frame_Correct"), &row);
    row->addWidget(rowLabel(frame_Correct, "校正："));
    cmb_Correct = new QComboBox(frame_Correct);
    cmb_Correct->setObjectName(QStringLiteral("cmb_Correct"));
    cmb_Correct->setFixedWidth(120);
    row->addWidget(cmb_Correct);
    btn_Correct = new QPushButton(frame_Correct);
    btn_Correct->setObjectName(QStringLiteral("btn_Correct"));
    btn_Correct->setFixedSize(110, 23);
    btn_Correct->setStyleSheet(btnDisplayMark->styleSheet());
    row->addWidget(btn_Correct);
    row->addStretch();
    inner->addWidget(frame_Correct);
    frame_msMap_rotate = panelRow(frame_10, QStringLiteral("frame_msMap_rotate"), &row);
    label_rotate = rowLabel(frame_msMap_rotate, "旋转:");
    row->addWidget(label_rotate);
    lineEdit_rotate = new QLineEdit(frame_msMap_rotate);
    lineEdit_rotate->setObjectName(QStringLiteral("lineEdit_rotate"));
    lineEdit_rotate->setFixedWidth(50);
    lineEdit_rotate->setAlignment(Qt::AlignCenter);
    row->addWidget(lineEdit_rotate);
    row->addStretch();
    inner->addWidget(frame_msMap_rotate);
    rows->addWidget(frame_10);
    rows->addStretch();
    scrollArea->setWidget(leftContents);
    leftPanelLayout->addWidget(scrollArea);
    leftLayout->addWidget(frame_leftPanel);

    // Right half: the layout canvas and its panel.
    auto *right = new QFrame(splitter_Edit);
    right->setObjectName(QStringLiteral("frame_screenEffect"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setSpacing(10);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    groupBox_2 = new QGroupBox(right);
    boxes[1] = groupBox_2;
    auto *group2Layout = new QVBoxLayout(groupBox_2);
    group2Layout->setContentsMargins(0, 15, 0, 0);
    renderWidget_ScreenEffectEdit = new ZRenderEditWidget(groupBox_2);
    renderWidget_ScreenEffectEdit->setObjectName(QStringLiteral("renderWidget_ScreenEffectEdit"));
    group2Layout->addWidget(renderWidget_ScreenEffectEdit);
    rightLayout->addWidget(groupBox_2, 1);
    frame_rightPanel = new QFrame(right);
    frame_rightPanel->setObjectName(QStringLiteral("frame_rightPanel"));
    frame_rightPanel->setFixedHeight(168);
    frame_rightPanel->setStyleSheet(QStringLiteral("QFrame#frame_rightPanel{border:1px solid #555555;}"));
    auto *rightPanelLayout = new QVBoxLayout(frame_rightPanel);
    rightPanelLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea_2 = new QScrollArea(frame_rightPanel);
    scrollArea_2->setObjectName(QStringLiteral("scrollArea_2"));
    scrollArea_2->setWidgetResizable(true);
    auto *rightContents = new QWidget;
    rightContents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    rightContents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents_2{background:#3C3D41;}"));
    auto *rightRows = new QVBoxLayout(rightContents);
    frame_9 = panelRow(rightContents, QStringLiteral("frame_9"), &row);
    row->addWidget(rowLabel(frame_9, "墙角屏编辑"));
    btnRestoreSpecial = toolButton(frame_9, QStringLiteral("btnRestoreSpecial"), 14);
    row->addWidget(btnRestoreSpecial);
    row->addStretch();
    rightRows->addWidget(frame_9);
    specialStacked = new QStackedWidget(rightContents);
    specialStacked->setObjectName(QStringLiteral("specialStacked"));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageRows = new QVBoxLayout(page);
    QFrame *nameFrame = panelRow(page, QStringLiteral("frame_name"), &row);
    row->addWidget(rowLabel(nameFrame, "名称："));
    label_screenEffectEdit_name = new QLabel(nameFrame);
    label_screenEffectEdit_name->setObjectName(QStringLiteral("label_screenEffectEdit_name"));
    row->addWidget(label_screenEffectEdit_name);
    row->addStretch();
    pageRows->addWidget(nameFrame);
    QFrame *rotateFrame = panelRow(page, QStringLiteral("frame_rotate"), &row);
    row->addWidget(rowLabel(rotateFrame, "旋转："));
    spin_right_angle = spinBox(rotateFrame, QStringLiteral("spin_right_angle"));
    spin_right_angle->setRange(0, 359);
    row->addWidget(spin_right_angle);
    row->addWidget(new QLabel(editText(" 度"), rotateFrame));
    pBtnResetAngle = toolButton(rotateFrame, QStringLiteral("pBtnResetAngle"), 14);
    row->addWidget(pBtnResetAngle);
    row->addStretch();
    pageRows->addWidget(rotateFrame);
    QFrame *posFrame = panelRow(page, QStringLiteral("frame_pos"), &row);
    row->addWidget(rowLabel(posFrame, "位置："));
    row->addWidget(new QLabel(QStringLiteral("X"), posFrame));
    spin_right_x = spinBox(posFrame, QStringLiteral("spin_right_x"));
    row->addWidget(spin_right_x);
    row->addWidget(new QLabel(QStringLiteral("Y"), posFrame));
    spin_right_y = spinBox(posFrame, QStringLiteral("spin_right_y"));
    row->addWidget(spin_right_y);
    row->addStretch();
    pageRows->addWidget(posFrame);
    QFrame *sizeFrame = panelRow(page, QStringLiteral("frame_size"), &row);
    row->addWidget(rowLabel(sizeFrame, "显示尺寸："));
    row->addWidget(new QLabel(QStringLiteral("W"), sizeFrame));
    spin_right_w = spinBox(sizeFrame, QStringLiteral("spin_right_w"));
    row->addWidget(spin_right_w);
    row->addWidget(new QLabel(QStringLiteral("H"), sizeFrame));
    spin_right_h = spinBox(sizeFrame, QStringLiteral("spin_right_h"));
    row->addWidget(spin_right_h);
    pBtnResize = toolButton(sizeFrame, QStringLiteral("pBtnResize"), 14);
    row->addWidget(pBtnResize);
    pBtnRestoreFromLeft = toolButton(sizeFrame, QStringLiteral("pBtnRestoreFromLeft"), 18);
    row->addWidget(pBtnRestoreFromLeft);
    row->addStretch();
    pageRows->addWidget(sizeFrame);
    label_physicsSize = new QLabel(page);
    label_physicsSize->setObjectName(QStringLiteral("label_physicsSize"));
    pageRows->addWidget(label_physicsSize);
    specialStacked->addWidget(page);
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    auto *page2Rows = new QVBoxLayout(page2);
    for (int vertex = 0; vertex < 4; ++vertex) {
        QFrame *vertexFrame = panelRow(page2, QStringLiteral("frame_vertex%1").arg(vertex + 1), &row);
        corners[vertex] = new QLabel(vertexFrame);
        row->addWidget(corners[vertex]);
        row->addWidget(new QLabel(QStringLiteral("X"), vertexFrame));
        spin_p[vertex * 2] = spinBox(vertexFrame, QStringLiteral("spin_p%1_x").arg(vertex + 1), 80);
        row->addWidget(spin_p[vertex * 2]);
        row->addWidget(new QLabel(QStringLiteral("Y"), vertexFrame));
        spin_p[vertex * 2 + 1] = spinBox(vertexFrame, QStringLiteral("spin_p%1_y").arg(vertex + 1), 80);
        row->addWidget(spin_p[vertex * 2 + 1]);
        row->addStretch();
        page2Rows->addWidget(vertexFrame);
    }
    page2Rows->addStretch();
    specialStacked->addWidget(page2);
    rightRows->addWidget(specialStacked);
    scrollArea_2->setWidget(rightContents);
    rightPanelLayout->addWidget(scrollArea_2);
    rightLayout->addWidget(frame_rightPanel);

    retranslateUi(editor);
    specialStacked->setCurrentIndex(0);
}

void Ui_ZMonitorEditWidget::retranslateUi(QWidget *editor)
{
    Q_UNUSED(editor)
    monitorTitle->setText(editText("显示口"));
    screenTitle->setText(editText("屏幕"));
    boxes[0]->setTitle(editText("  显示口与屏映射关系编辑  "));
    boxes[1]->setTitle(editText("  屏实际布局编辑  "));
    chkLocal->setText(editText("本地"));
    btnDisplayMark->setText(editText("显示标识"));
    btnFind->setText(editText("发现"));
    btnOmniSetting->setText(editText("Omni配置"));
    btn_Correct->setText(editText("校正(Alt+双击)"));
    comboBox_SplicingMode->clear();
    for (const char *mode : {"1x1", "1x2", "1x3", "1x4", "2x1", "2x2", "3x1", "4x1"})
        comboBox_SplicingMode->addItem(editText(mode));
    const char *vertexTexts[4] = {"顶点1：", "顶点2：", "顶点3：", "顶点4："};
    for (int vertex = 0; vertex < 4; ++vertex)
        corners[vertex]->setText(editText(vertexTexts[vertex]));
}
