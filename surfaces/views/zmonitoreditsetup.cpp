// The screen editor's construction steps: lists, mapping panel, layout panel, canvas wiring.

#include "surfaces/views/zmonitoreditwidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormarker.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/stage/zscreendetector.h"
#include "model/stage/zstageitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

void ZMonitorEditWidget::initLists()
{
    connect(ui.listWidget_screen, &ZUILIB::ZOrderListWidget::itemPosChanged, this,
            &ZMonitorEditWidget::onScreenLayerChanged);
    ui.listWidget_monitor->installEventFilter(this);
    ui.listWidget_screen->installEventFilter(this);
    ZUILIB::setButtonImageFile(ui.btnMoveUp, QStringLiteral(":/monitoredit/Resources/monitoredit/btn_up_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageFile(ui.btnMoveDown,
                               QStringLiteral(":/monitoredit/Resources/monitoredit/btn_down_dis_nor_hot_pre.png"));
    connect(ui.btnMoveUp, &QAbstractButton::clicked, this, [this] { onStepMoveScreenLayer(-1); });
    connect(ui.btnMoveDown, &QAbstractButton::clicked, this, [this] { onStepMoveScreenLayer(1); });
    ui.btnScreenArrow->setIcon(QIcon(QStringLiteral(":/monitoredit/Resources/monitoredit/icon_pingmu.png")));
    ui.btnMonitorArrow->setIcon(QIcon(QStringLiteral(":/monitoredit/Resources/monitoredit/icon_xianshikou.png")));
    const QString add = QStringLiteral(":/monitoredit/Resources/monitoredit/btn_add_dis_nor_hot_pre.png");
    ZUILIB::setButtonImageFile(ui.btnAddScreen, add);
    ZUILIB::setButtonImageFile(ui.btnAddMonitor, add);
    ui.lineEdit_name->setMaxLength(15);
    ui.btnAddMonitor->setFocusPolicy(Qt::NoFocus);
    ui.btnAddScreen->setFocusPolicy(Qt::NoFocus);
    connect(ui.btnAddScreen, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onAddScreenItem);
    connect(ui.btnAddMonitor, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onAddMonitorItem);
}

void ZMonitorEditWidget::initMapPanel()
{
    m_mapStage = createEditStage(QString::fromLatin1(MapStageId), QStringLiteral("Monitor_Left"));
    ZRenderEditWidget *canvas = ui.renderWidget_msMapEdit;
    canvas->setEditObject(m_mapStage);
    canvas->setWindowBackColor(0x0B0B0B);
    canvas->setContextMenuFactory([this] { return createContextMenu(); });
    canvas->installEventFilter(this);
    ui.frame_10->setEnabled(false);
    ui.lineEdit_name->setEnabled(false);
    ui.chkLocal->setEnabled(false);
    ui.lineEdit_name->setToolTip(tr("显示口设备名称最多为15个字符"));
    ui.spinBox_left_w->setRange(0, MaxCanvasWidth);
    ui.spinBox_left_h->setRange(0, MaxCanvasHeight);
    ui.spinBox_left_x->setRange(0, MaxCanvasWidth);
    ui.spinBox_left_y->setRange(0, MaxCanvasHeight);
    refreshOutputList();

    connect(ui.lineEdit_name, &QLineEdit::textEdited, this, &ZMonitorEditWidget::onNamedited);
    connect(ui.lineEdit_name, &QLineEdit::editingFinished, this, &ZMonitorEditWidget::onNameEditFinished);
    connect(ui.chkLocal, &QAbstractButton::toggled, this, &ZMonitorEditWidget::onLocalToggled);
    connect(ui.lineEdit_ip, &QLineEdit::textChanged, this, &ZMonitorEditWidget::onDisplayHostEdited);
    ZScreenDetector *detector = ZScreenDetector::instance();
    if (detector && detector->metaObject()->indexOfSignal("screenCountChanged(int)") >= 0)
        connect(detector, SIGNAL(screenCountChanged(int)), this, SLOT(onUpdateDisplayOutputComboBox(int)));
    connect(ui.comboBox_output, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZMonitorEditWidget::onCurrentOututChanged);
    connect(ui.comboBox_SplicingMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZMonitorEditWidget::onSplicingModeChanged);
    connectMapCanvas(true);

    ui.chkLocal->hide();
    ZUILIB::setIndicatorImages(
        ui.chkLocal, QImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png")),
        QImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png")));
    {
        const QSignalBlocker blocker(ui.chkLocal);
        ui.chkLocal->setCheckable(true);
        ui.chkLocal->setChecked(true);
    }
    ui.frame_msMap_Display->hide();
    ZUILIB::setButtonImageFile(ui.btnFind, QStringLiteral(":/dialog/Resources/dialog/btn_dlianjie_dis_nor_hot_pre.png"));
    connect(ui.btnFind, &QAbstractButton::clicked, this, &ZMonitorEditWidget::chooseDisplayHost);
    ui.btnDisplayMark->setCheckable(true);
    connect(ui.btnDisplayMark, &QAbstractButton::toggled, this, [this](bool checked) {
        ZMonitorMarker *marker = MonitorMarkerGetter();
        if (checked && !marker->isMarking()) {
            ui.btnDisplayMark->setText(tr("关闭标识"));
            marker->showMarks();
        } else {
            ui.btnDisplayMark->setText(tr("显示标识"));
            marker->clearMarks();
        }
    });
    connect(ui.btn_Correct, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onScrrenCorrect);
    connect(ui.btnOmniSetting, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onOmniSettings);
    connect(ui.cmb_Correct, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZMonitorEditWidget::onCorrectModeChanged);
    ui.label_rotate->hide();
    ui.lineEdit_rotate->hide();
    ui.frame_msMap_rotate->hide();
}

void ZMonitorEditWidget::initLayoutPanel()
{
    ui.frame_rightPanel->setEnabled(false);
    m_layoutStage = createEditStage(QString::fromLatin1(LayoutStageId), QStringLiteral("Monitor_Right"));
    ZRenderEditWidget *canvas = ui.renderWidget_ScreenEffectEdit;
    canvas->setEditObject(m_layoutStage);
    canvas->setWindowBackColor(0x0B0B0B);
    canvas->installEventFilter(this);
    const QString restore = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_huanyuan_dis_nor_hot_pre.png");
    ZUILIB::setButtonImageFile(ui.btnRestoreSpecial, restore);
    ZUILIB::setButtonImageFile(ui.pBtnResize, restore);
    ZUILIB::setButtonImageFile(ui.pBtnResetAngle, restore);
    ZUILIB::setButtonImageFile(ui.pBtnRestoreFromLeft,
                               QStringLiteral(":/public/Resources/public/btn_restart_dis_nor_hot_pre.png"));
    ui.pBtnRestoreFromLeft->setToolTip(tr("按左边重置"));
    connect(ui.pBtnResize, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onRestoreScreenSize);
    connect(ui.pBtnResetAngle, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onRestoreScreenAngle);
    connect(ui.pBtnRestoreFromLeft, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onRestoreFromLeft);
    connect(ui.btnRestoreSpecial, &QAbstractButton::clicked, this, &ZMonitorEditWidget::onResoreSpecialEdit);
    QList<QSpinBox *> boxes{ui.spin_right_x, ui.spin_right_y, ui.spin_right_w, ui.spin_right_h};
    for (QSpinBox *box : ui.spin_p)
        boxes << box;
    for (QSpinBox *box : boxes) {
        const QString name = box->objectName();
        if (name.contains(QLatin1String("_x")))
            box->setRange(-MaxCanvasWidth, MaxCanvasWidth);
        else if (name.contains(QLatin1String("_y")))
            box->setRange(-MaxCanvasHeight, MaxCanvasHeight);
        else if (name.contains(QLatin1String("_w")))
            box->setRange(0, MaxCanvasWidth);
        else if (name.contains(QLatin1String("_h")))
            box->setRange(0, MaxCanvasHeight);
    }
    connectLayoutCanvas(true);
}

void ZMonitorEditWidget::connectCanvas(ZRenderEditWidget *canvas, bool on)
{
    disconnect(canvas, nullptr, this, nullptr);
    if (!on)
        return;
    connect(canvas, &ZRenderEditWidget::currentRenderRectChanged, this, &ZMonitorEditWidget::onCurrentRectChanged);
    connect(canvas, &ZRenderEditWidget::renderRectSelectStateChangedSignal, this,
            &ZMonitorEditWidget::onRenderRectSelectedChanged);
    connect(canvas, &ZRenderEditWidget::rectDoubleClicked, this, &ZMonitorEditWidget::onScrrenCorrect);
}
