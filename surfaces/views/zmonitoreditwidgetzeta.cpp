#include "surfaces/views/zmonitoreditwidgetzeta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <cmath>

#include "actions/commands/cmdzetacardportmodify.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/st_zetamonitorinfostru.h"
#include "model/stage/zcanvasitem.h"
#include "base/toolkit/uilib/zcardwidget.h"
#include "base/core/zcommandmanager.h"
#include "drivers/devices/zetacardsmanager.h"
#include "model/stage/zetamonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

namespace {

const char *const CellStrip = ":/monitoredit/Resources/monitoredit/btn_zeta_inoutput.png";

int numberOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool isChecked(int state)
{
    return state == Qt::Checked;
}

} // namespace

ZMonitorEditWidgetZeta::ZMonitorEditWidgetZeta() : ZDialogContentBase(nullptr)
{
    ui.setupUi(this);
    ui.renderWidget_ScreenEffectEdit->setupCanvasTools();
    ui.stackedWidget->setCurrentIndex(1);
    connectControls();
    setupCardImages();
    fillModeAndDisplayLists();
    if (ZStageManager *stages = StageManagerGetter()) {
        m_stage = stages->createStage(QString::fromLatin1(StageId), QStringLiteral("Monitor_Left_Zeta"));
        if (m_stage && m_stage->backgroundCanvas())
            m_stage->backgroundCanvas()->setBackColor(QColor(QStringLiteral("#000000")));
    }
    ZRenderEditWidget *view = ui.renderWidget_ScreenEffectEdit;
    view->setEditObject(m_stage);
    for (auto signal : {&ZRenderEditWidget::renderRectPosChangedSignal, &ZRenderEditWidget::renderRectAngleChangedSignal,
                        &ZRenderEditWidget::renderRectSizeChangedSignal})
        connect(view, signal, this, &ZMonitorEditWidgetZeta::onRenderRectGeometryChanged);
    connect(view, &ZRenderEditWidget::currentRenderRectChanged, this,
            &ZMonitorEditWidgetZeta::onCurrentRenderRectChanged);
    fillModeAndDisplayLists();
}

ZMonitorEditWidgetZeta::~ZMonitorEditWidgetZeta()
{
    disconnect(ui.renderWidget_ScreenEffectEdit, nullptr, this, nullptr);
    m_editedInputPorts.clear();
    m_editedOutputPorts.clear();
    ZRenderEditWidget *view = ui.renderWidget_ScreenEffectEdit;
    view->setEditRect(nullptr);
    for (ZRenderRectBase *rect : view->renderRects())
        view->removeRenderRect(rect);
    if (ZRenderRectManager *rects = ZRenderRectManager::instance())
        rects->removeRenderRectByOwner(this);
    view->detachEditObject();
    if (ZStageManager *stages = StageManagerGetter())
        stages->removeStage(QString::fromLatin1(StageId));
    m_currentPort.reset();
}

int ZMonitorEditWidgetZeta::runDialog(QWidget *parent)
{
    auto *editor = new ZMonitorEditWidgetZeta;
    // Without see-through shadow, as the screen editor's frame (its canvas is a native window)
    ZFrameDialog dialog(tr("Zeta屏幕管理"), editor, ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply,
                        parent, true);
    dialog.setContentsMargins(16, 20, 16, 20);
    const int result = execFrameFor(dialog, nullptr, parent, true);
    if (result == ZFrameDialog::Ok)
        dialog.getResult(nullptr);
    return result;
}

void ZMonitorEditWidgetZeta::connectControls()
{
    for (int i = 0; i < 5; ++i) {
        connect(ui.widget_input[i], &ZUILIB::ZCardWidget::onControlClicked, this,
                [this, i](int port) { onInputClicked(i, port); });
        connect(ui.widget_output[i], &ZUILIB::ZCardWidget::onControlClicked, this,
                [this, i](int port) { onOutputClicked(i, port); });
    }
    connect(ui.checkBox_edid, &QCheckBox::stateChanged, this, &ZMonitorEditWidgetZeta::edid_cbStateChanged);
    connect(ui.checkBox_hotBackup, &QCheckBox::stateChanged, this, &ZMonitorEditWidgetZeta::hotbackup_cbStateChanged);
    connect(ui.radioButton_Lyra, &QRadioButton::toggled, this, &ZMonitorEditWidgetZeta::onRadioStateChanged);
    connect(ui.comboBox_DisplayPort, QOverload<int>::of(&QComboBox::activated), this,
            &ZMonitorEditWidgetZeta::displayPortsIndexChanged);
    connect(ui.comboBox_mode, QOverload<int>::of(&QComboBox::activated), this,
            &ZMonitorEditWidgetZeta::siganlModeIndexChanged);
    connect(ui.checkBoxSetValidRect, &QCheckBox::stateChanged, this, &ZMonitorEditWidgetZeta::setValiRect_cbStateChanged);
    connect(ui.checkBox_BackUp, &QCheckBox::stateChanged, this, &ZMonitorEditWidgetZeta::backupPort_cbStateChanged);
    connect(ui.lineEdit_edidWidth, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEdit_edidWidth_textEdited);
    connect(ui.lineEdit_edidHeight, &QLineEdit::textEdited, this,
            &ZMonitorEditWidgetZeta::on_lineEdit_edidHeight_textEdited);
    connect(ui.lineEditValidWidth, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEditValidWidth_textEdited);
    connect(ui.lineEditValidHeight, &QLineEdit::textEdited, this,
            &ZMonitorEditWidgetZeta::on_lineEditValidHeight_textEdited);
    connect(ui.lineEditDisplayX, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEditDisplayX_textEdited);
    connect(ui.lineEditDisplayY, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEditDisplayY_textEdited);
    connect(ui.lineEditDisplayW, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEditDisplayW_textEdited);
    connect(ui.lineEditDisplayH, &QLineEdit::textEdited, this, &ZMonitorEditWidgetZeta::on_lineEditDisplayH_textEdited);
    connect(ui.comboBox_Resolution, QOverload<int>::of(&QComboBox::activated), this,
            &ZMonitorEditWidgetZeta::on_comboBox_Resolution_activated);
    connect(ui.comboBox_hotInPut, QOverload<int>::of(&QComboBox::activated), this,
            &ZMonitorEditWidgetZeta::on_comboBox_hotInPut_activated);
    connect(ui.slider_brightness, &QSlider::valueChanged, this, &ZMonitorEditWidgetZeta::on_slider_brightness_valueChanged);
    connect(ui.slider_contrast, &QSlider::valueChanged, this, &ZMonitorEditWidgetZeta::on_slider_contrast_valueChanged);
    connect(ui.checkBox_enableOutput, &QCheckBox::stateChanged, this,
            &ZMonitorEditWidgetZeta::on_checkBox_enableOutput_stateChanged);
    connect(ui.slider_brightnessOut, &QSlider::valueChanged, this,
            &ZMonitorEditWidgetZeta::on_slider_brightnessOut_valueChanged);
    connect(ui.slider_contrast_2, &QSlider::valueChanged, this, &ZMonitorEditWidgetZeta::on_slider_contrastOut_valueChanged);
    connect(ui.lineEdit_ScreenName, &QLineEdit::textEdited, this,
            &ZMonitorEditWidgetZeta::on_lineEdit_ScreenName_textEdited);
    connect(ui.lineEdit_ScreenName_2, &QLineEdit::textEdited, this,
            &ZMonitorEditWidgetZeta::on_lineEdit_ScreenName_2_textEdited);
}

void ZMonitorEditWidgetZeta::setupCardImages()
{
    const char *controls[4] = {":/monitoredit/Resources/monitoredit/btn_zeta_usb.png",
                               ":/monitoredit/Resources/monitoredit/btn_zeta_dvi2.png",
                               ":/monitoredit/Resources/monitoredit/btn_zeta_dvi.png",
                               ":/monitoredit/Resources/monitoredit/btn_zeta_netport.png"};
    for (int cell = 0; cell < 4; ++cell)
        ui.widgetControl->setPortPicture(cell, QString::fromLatin1(controls[cell]), 2);
    for (int i = 0; i < 5; ++i) {
        m_cardWidgets[i] = ui.widget_input[i];
        m_cardWidgets[5 + i] = ui.widget_output[i];
    }
    for (ZUILIB::ZCardWidget *card : m_cardWidgets)
        card->setAllPortPictures(QString::fromLatin1(CellStrip), 4);
    refreshPortImages();
}

void ZMonitorEditWidgetZeta::refreshPortImages()
{
    for (int cell = 0; cell < 4; ++cell)
        ui.widgetControl->setPortKind(cell, 1);
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    for (const auto &card : cards->inputCards()) {
        if (card->iCardID < 0 || card->iCardID > 4)
            continue;
        for (const auto &port : card->ports)
            m_cardWidgets[card->iCardID]->setPortKind(port->iPort, port->iActive ? 0 : 1);
    }
    for (const auto &card : cards->outputCards()) {
        if (card->iCardID < 0 || card->iCardID > 4)
            continue;
        for (const auto &port : card->ports) {
            auto output = port.dynamicCast<st_ZetaOutputPortInfo>();
            m_cardWidgets[5 + card->iCardID]->setPortKind(port->iPort, output && output->_outCardType == 1 ? 3 : 1);
        }
    }
}

void ZMonitorEditWidgetZeta::fillModeAndDisplayLists()
{
    ui.comboBox_mode->clear();
    ui.comboBox_mode->addItems({tr("默认模式"), tr("分辨率模式"), tr("TIQ模式")});
    ui.comboBox_DisplayPort->clear();
    ui.comboBox_DisplayPort->addItem(tr("无绑定"));
    if (ZMonitorManager *manager = MonitorManagerGetter()) {
        for (const st_MonitorInfoStru &output : manager->displayOutputs())
            ui.comboBox_DisplayPort->addItem(QStringLiteral("Monitor%1").arg(output.iBindPort + 1));
    }
    ui.comboBox_DisplayPort->setCurrentIndex(0);
}

void ZMonitorEditWidgetZeta::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        for (ZMonitorItem *screen : ZetaMonitorManager::instance()->screenList()) {
            if (auto *zeta = dynamic_cast<ZetaMonitorItem *>(screen))
                addScreenFrame(zeta);
        }
        selectPortCell(ui.widget_input[0], 0);
        showInputPort(0, 0);
    }
    ZDialogContentBase::showEvent(event);
}

void ZMonitorEditWidgetZeta::addScreenFrame(ZetaMonitorItem *screen)
{
    const QSharedPointer<st_ZetaMonitorInfoStru> record = screen->getZetaMonitorInfoPtr();
    IVideoPlayerCOM *engine = ZShowEngine::player();
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    ZCanvasItem *canvas = m_stage ? m_stage->backgroundCanvas() : nullptr;
    if (!record || !engine || !manager || !canvas || !canvas->ensureRenderTarget())
        return;
    QString label = record->name;
    if (const auto port = outputPortAt(record->cardID, record->portID))
        label = port->sDisplayName;
    IZorvaneFrame *frame = nullptr;
    if (engine->CreateFrame(&frame) < 0 || !frame)
        return;
    FRAME_PROPERTY look{};
    look.width = 1;
    look.kind = 3;
    frame->SetFrameProperty(&look);
    const float angle = float(std::lround(pointRectAngle(record->position) * 180.0 / 3.141592653589));
    st_RenderRectInfo info;
    info.owner = this;
    info.srcObj = frame;
    info.srcType = 2;
    info.dstObj = canvas->renderTarget();
    info.dstCanvas = canvas;
    info.dstType = 2;
    info.srcRect = record->position;
    info.dstRect = record->position;
    info.frameProperty.color = 0xFFFF3838;
    info.frameProperty.lineWidth = 1;
    info.frameProperty.lineStyle = 1;
    info.frameProperty.angle = angle;
    info.frameProperty.textSize = 3;
    info.visible = !record->bClosed;
    info.mode = 5;
    info.rotation = angle;
    ZRenderRectBase *rect = manager->addRenderRect(info);
    if (!rect) {
        frame->Release();
        return;
    }
    rect->setName(QStringLiteral("Frame[%1]->Canvas[%2]").arg(label, canvas->name()));
    screen->setInfo(*record);
    rect->setAutoDeleteSrcObj(true);
    m_frameOfPort.insert(qMakePair(int(record->cardID), int(record->portID)), rect);
    ZRenderEditWidget *view = ui.renderWidget_ScreenEffectEdit;
    view->addRenderRect(rect, 2, 0xffff, false, true);
    rect->addFrameText(0, label, 16, 0xFFFFFFFF, 0x00FFFFFF, 3, 3, !record->bNameHidden);
    view->setRectVisible(rect, !record->bClosed);
    view->fitView();
}

void ZMonitorEditWidgetZeta::selectPortCell(ZUILIB::ZCardWidget *card, int port)
{
    if (!card || card->isPortSelected(port))
        return;
    for (ZUILIB::ZCardWidget *widget : m_cardWidgets)
        widget->clearSelection();
    card->setPortSelected(port, true);
}

void ZMonitorEditWidgetZeta::onInputClicked(int card, int port)
{
    selectPortCell(m_cardWidgets[card], port);
    showInputPort(card, port);
}

void ZMonitorEditWidgetZeta::onOutputClicked(int card, int port)
{
    selectPortCell(m_cardWidgets[5 + card], port);
    showOutputPort(card, port);
}

void ZMonitorEditWidgetZeta::onCurrentRenderRectChanged(ZRenderRectBase *frame)
{
    const PortKey key = m_frameOfPort.key(frame, qMakePair(-1, -1));
    if (key.first < 0 || key.first > 4)
        return;
    selectPortCell(m_cardWidgets[5 + key.first], key.second);
    showOutputPort(key.first, key.second);
}

void ZMonitorEditWidgetZeta::showInputPort(int card, int port)
{
    ui.stackedWidget->setCurrentIndex(1);
    const auto &cards = ZetaCardsManager::instance()->inputCards();
    if (card < 0 || card >= cards.size() || port < 0 || port >= cards.at(card)->ports.size())
        return;
    const QSharedPointer<st_ZetaPort> record = cards.at(card)->ports.at(port);
    const QSharedPointer<st_ZetaPort> copy = findEditedPort(record, true);
    m_currentPort = copy ? copy : record;
    auto input = m_currentPort.dynamicCast<st_ZetaInputPortInfo>();
    if (!input)
        return;
    const QSignalBlocker radios(ui.radioButton_Lyra);
    const QSignalBlocker hot(ui.checkBox_hotBackup);
    const QSignalBlocker edid(ui.checkBox_edid);
    ui.label_portName->setText(input->sName);
    ui.label_resoulution->setText(tr("分辨率 %1*%2").arg(input->iWidth).arg(input->iHeight));
    ui.radioButton->setChecked(input->m_connect_mode == 0);
    ui.radioButton_Lyra->setChecked(input->m_connect_mode != 0);
    ui.comboBox_DisplayPort->setEnabled(input->m_connect_mode != 0);
    ui.comboBox_DisplayPort->setCurrentIndex(input->m_screen + 1);
    ui.comboBox_mode->setCurrentIndex(input->m_input_mode);
    ui.lineEdit_ScreenName->setText(input->sDisplayName);
    ui.checkBox_hotBackup->setChecked(input->m_nHotBackupEn != 0);
    ui.comboBox_hotInPut->setEnabled(input->m_nHotBackupEn != 0);
    if (input->m_nHotBackupEn) {
        fillHotBackupList(input->sName, input->m_nHotBackupCardID, input->m_nHotBackupPortID);
    } else {
        ui.comboBox_hotInPut->clear();
        ui.comboBox_hotInPut->addItem(tr("所有输入口"));
        ui.comboBox_hotInPut->setCurrentIndex(0);
    }
    auto setTop = [](QLineEdit *edit, int top) {
        if (auto *validator = qobject_cast<QIntValidator *>(const_cast<QValidator *>(edit->validator())))
            validator->setRange(0, top);
    };
    if (input->portType == 1) {
        setTop(ui.lineEdit_edidWidth, 2048);
        setTop(ui.lineEdit_edidHeight, 2048);
    } else if (input->portType == 2) {
        setTop(ui.lineEdit_edidWidth, 8000);
        setTop(ui.lineEdit_edidHeight, 4096);
    }
    ui.checkBox_edid->setChecked(input->m_enableEdid);
    if (input->m_enableEdid) {
        ui.lineEdit_edidWidth->setText(QString::number(input->m_customizeWidth));
        ui.lineEdit_edidHeight->setText(QString::number(input->m_customizeHeight));
    }
    ui.lineEdit_edidWidth->setEnabled(input->m_enableEdid);
    ui.lineEdit_edidHeight->setEnabled(input->m_enableEdid);
}

void ZMonitorEditWidgetZeta::showOutputPort(int card, int port)
{
    ui.stackedWidget->setCurrentIndex(0);
    const auto cardRecord = outputCardById(card);
    if (!cardRecord || port < 0 || port >= cardRecord->ports.size())
        return;
    const QSharedPointer<st_ZetaPort> record = cardRecord->ports.at(port);
    const QSharedPointer<st_ZetaPort> copy = findEditedPort(record, false);
    m_currentPort = copy ? copy : record;
    auto output = m_currentPort.dynamicCast<st_ZetaOutputPortInfo>();
    if (!output)
        return;
    ZRenderRectBase *frame = frameOfPort(output->iCard, output->iPort);
    if (frame) {
        ZRenderEditWidget *view = ui.renderWidget_ScreenEffectEdit;
        const QSignalBlocker blocker(view);
        view->clearSelection();
        view->setRectSelected(frame, true, true);
        view->setEditRect(frame);
    }
    const QSignalBlocker valid(ui.checkBoxSetValidRect);
    const QSignalBlocker enable(ui.checkBox_enableOutput);
    ui.label_portName_2->setText(output->sName);
    ui.checkBoxSetValidRect->setChecked(output->bSetValidRect);
    ui.lineEditValidWidth->setEnabled(output->bSetValidRect);
    ui.lineEditValidHeight->setEnabled(output->bSetValidRect);
    ui.lineEditValidWidth->setText(QString::number(output->m_iValidWidth));
    ui.lineEditValidHeight->setText(QString::number(output->m_iValidHeight));
    ui.checkBox_enableOutput->setChecked(output->m_bEnableOutput);
    if (frameOfPort(card, port))
        ui.lineEdit_ScreenName_2->setText(output->sDisplayName);
    ui.lineEditDisplayX->setText(QString::number(output->m_iDisplayLeft));
    ui.lineEditDisplayY->setText(QString::number(output->m_iDisplayTop));
    ui.lineEditDisplayW->setText(QString::number(output->m_iDisplayRight - output->m_iDisplayLeft));
    ui.lineEditDisplayH->setText(QString::number(output->m_iDisplayBottom - output->m_iDisplayTop));
}

QSharedPointer<st_ZetaPort> ZMonitorEditWidgetZeta::findEditedPort(const QSharedPointer<st_ZetaPort> &port,
                                                                   bool input) const
{
    if (!port)
        return {};
    if (input) {
        for (const auto &copy : m_editedInputPorts) {
            if (copy->iCard == port->iCard && copy->iPort == port->iPort)
                return copy;
        }
    } else {
        for (const auto &copy : m_editedOutputPorts) {
            if (copy->iCard == port->iCard && copy->iPort == port->iPort)
                return copy;
        }
    }
    return {};
}

QSharedPointer<st_ZetaInputPortInfo> ZMonitorEditWidgetZeta::editedInput()
{
    if (!m_currentPort.dynamicCast<st_ZetaInputPortInfo>())
        return {};
    if (const auto copy = findEditedPort(m_currentPort, true))
        return copy.staticCast<st_ZetaInputPortInfo>();
    auto copy = m_currentPort->clone().dynamicCast<st_ZetaInputPortInfo>();
    if (copy)
        m_editedInputPorts.append(copy);
    return copy;
}

QSharedPointer<st_ZetaOutputPortInfo> ZMonitorEditWidgetZeta::editedOutput()
{
    if (!m_currentPort.dynamicCast<st_ZetaOutputPortInfo>())
        return {};
    if (const auto copy = findEditedPort(m_currentPort, false))
        return copy.staticCast<st_ZetaOutputPortInfo>();
    auto copy = m_currentPort->clone().dynamicCast<st_ZetaOutputPortInfo>();
    if (copy)
        m_editedOutputPorts.append(copy);
    return copy;
}

QSharedPointer<st_ZetaCardInfoStru> ZMonitorEditWidgetZeta::outputCardById(int card) const
{
    for (const auto &record : ZetaCardsManager::instance()->outputCards()) {
        if (record->iCardID == card)
            return record;
    }
    return {};
}

QSharedPointer<st_ZetaPort> ZMonitorEditWidgetZeta::outputPortAt(int card, int port) const
{
    const auto record = outputCardById(card);
    if (!record || port < 0 || port >= record->ports.size())
        return {};
    return record->ports.at(port);
}

void ZMonitorEditWidgetZeta::markFrameTouched(ZRenderRectBase *frame)
{
    if (frame && !m_touchedFrames.contains(frame))
        m_touchedFrames.append(frame);
}

void ZMonitorEditWidgetZeta::fillHotBackupList(const QString &name, int card, int port)
{
    ui.comboBox_hotInPut->clear();
    int selected = -1;
    for (const auto &cardRecord : ZetaCardsManager::instance()->inputCards()) {
        for (const auto &record : cardRecord->ports) {
            if (record->sName == name)
                continue;
            if (record->iCard == card && record->iPort == port)
                selected = ui.comboBox_hotInPut->count();
            ui.comboBox_hotInPut->addItem(record->sName);
        }
    }
    if (selected >= 0)
        ui.comboBox_hotInPut->setCurrentIndex(selected);
}

void ZMonitorEditWidgetZeta::onRenderRectGeometryChanged(ZRenderRectBase *frame)
{
    const PortKey key = m_frameOfPort.key(frame, qMakePair(-1, -1));
    if (key.first < 0)
        return;
    markFrameTouched(frame);
    const auto record = outputPortAt(key.first, key.second);
    if (!record)
        return;
    // A move edits the port's own copy, never the cards manager's record.
    m_currentPort = record;
    const auto output = editedOutput();
    if (!output)
        return;
    m_currentPort = output;
    const PointRect &corners = frame->dstRect();
    output->m_iDisplayLeft = int(corners.pt[0].x);
    output->m_iDisplayTop = int(corners.pt[0].y);
    output->m_iDisplayRight = int(corners.pt[3].x);
    output->m_iDisplayBottom = int(corners.pt[3].y);
}

void ZMonitorEditWidgetZeta::onApply()
{
    getParam(nullptr);
}

void ZMonitorEditWidgetZeta::getParam(void *result)
{
    Q_UNUSED(result)
    m_portsCommitted = false;
    for (const auto &copy : qAsConst(m_editedInputPorts)) {
        m_portsCommitted = true;
        // The device and the cards manager get a record of their own; the copy stays the editor's.
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Monitor::ZetaCardPortModify(copy->clone(), 0, true)));
    }
    for (const auto &copy : qAsConst(m_editedOutputPorts)) {
        m_portsCommitted = true;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Monitor::ZetaCardPortModify(copy->clone(), 1, true)));
    }
    commitFrameGeometry();
    if (m_portsCommitted)
        zmsg::post<ZMsg::ZetaPortsSent>(nullptr, false);
}

void ZMonitorEditWidgetZeta::commitFrameGeometry()
{
    const QList<ZMonitorItem *> screens = ZetaMonitorManager::instance()->screenList();
    for (ZRenderRectBase *frame : qAsConst(m_touchedFrames)) {
        const PortKey key = m_frameOfPort.key(frame, qMakePair(-1, -1));
        if (key.first < 0)
            continue;
        for (ZMonitorItem *screen : screens) {
            // Screens of another kind are skipped.
            auto *zeta = dynamic_cast<ZetaMonitorItem *>(screen);
            if (!zeta)
                continue;
            st_ZetaMonitorInfoStru record = *zeta->getZetaMonitorInfoPtr();
            if (record.cardID != key.first || record.portID != key.second)
                continue;
            record.position = frame->dstRect();
            if (const auto copy = findEditedPort(outputPortAt(key.first, key.second), false))
                record.bClosed = !copy.staticCast<st_ZetaOutputPortInfo>()->m_bEnableOutput;
            ZMonitorCommands::runModifyMonitorCommand(zeta->guid(), record, true);
            break;
        }
    }
}

void ZMonitorEditWidgetZeta::onRadioStateChanged(bool on)
{
    const auto input = editedInput();
    if (!input)
        return;
    ui.comboBox_DisplayPort->setEnabled(on);
    ui.comboBox_DisplayPort->setCurrentIndex(input->m_screen + 1);
    input->m_connect_mode = on ? 1 : 0;
}

void ZMonitorEditWidgetZeta::displayPortsIndexChanged(int index)
{
    if (const auto input = editedInput())
        input->m_screen = index - 1;
}

void ZMonitorEditWidgetZeta::siganlModeIndexChanged(int index)
{
    if (const auto input = editedInput())
        input->m_input_mode = index;
}

void ZMonitorEditWidgetZeta::on_lineEdit_ScreenName_textEdited(const QString &text)
{
    if (const auto input = editedInput())
        input->sDisplayName = text;
}

void ZMonitorEditWidgetZeta::hotbackup_cbStateChanged(int state)
{
    ui.comboBox_hotInPut->setEnabled(isChecked(state));
    const auto input = editedInput();
    if (!input)
        return;
    input->m_nHotBackupEn = isChecked(state) ? 1 : 0;
    if (isChecked(state)) {
        fillHotBackupList(input->sName, input->m_nHotBackupCardID, input->m_nHotBackupPortID);
    } else {
        ui.comboBox_hotInPut->clear();
        ui.comboBox_hotInPut->addItem(tr("所有输入口"));
        ui.comboBox_hotInPut->setCurrentIndex(0);
    }
}

void ZMonitorEditWidgetZeta::on_comboBox_hotInPut_activated(int index)
{
    const auto input = editedInput();
    if (index == -1 || !input)
        return;
    const QString name = ui.comboBox_hotInPut->itemText(index);
    for (const auto &card : ZetaCardsManager::instance()->inputCards()) {
        for (const auto &port : card->ports) {
            if (port->sName != name)
                continue;
            input->m_nHotBackupEn = 1;
            input->m_nHotBackupCardID = port->iCard;
            input->m_nHotBackupPortID = port->iPort;
        }
    }
}

void ZMonitorEditWidgetZeta::edid_cbStateChanged(int state)
{
    ui.lineEdit_edidWidth->setEnabled(isChecked(state));
    ui.lineEdit_edidHeight->setEnabled(isChecked(state));
    if (const auto input = editedInput()) {
        input->m_enableEdid = isChecked(state);
        input->m_customizeHeight = numberOf(ui.lineEdit_edidHeight->text());
        input->m_customizeWidth = numberOf(ui.lineEdit_edidWidth->text());
    }
}

void ZMonitorEditWidgetZeta::on_lineEdit_edidWidth_textEdited(const QString &text)
{
    if (const auto input = editedInput())
        input->m_customizeWidth = numberOf(text);
}

void ZMonitorEditWidgetZeta::on_lineEdit_edidHeight_textEdited(const QString &text)
{
    if (const auto input = editedInput())
        input->m_customizeHeight = numberOf(text);
}

void ZMonitorEditWidgetZeta::on_slider_brightness_valueChanged(int value)
{
    if (const auto input = editedInput())
        input->m_nRBrightness = input->m_nGBrightness = input->m_nBBrightness = value;
}

void ZMonitorEditWidgetZeta::on_slider_contrast_valueChanged(int value)
{
    if (const auto input = editedInput())
        input->m_nRContrast = input->m_nGContrast = input->m_nBContrast = value;
}

void ZMonitorEditWidgetZeta::on_checkBox_enableOutput_stateChanged(int state)
{
    const auto output = editedOutput();
    if (!output)
        return;
    output->m_bEnableOutput = isChecked(state);
    if (ZRenderRectBase *frame = frameOfPort(output->iCard, output->iPort)) {
        frame->setVisible(output->m_bEnableOutput);
        ui.renderWidget_ScreenEffectEdit->setRectVisible(frame, output->m_bEnableOutput);
        markFrameTouched(frame);
    }
}

void ZMonitorEditWidgetZeta::on_lineEdit_ScreenName_2_textEdited(const QString &text)
{
    const auto output = editedOutput();
    if (!output)
        return;
    output->sDisplayName = text;
    if (ZRenderRectBase *frame = frameOfPort(output->iCard, output->iPort))
        frame->setName(text);
}

void ZMonitorEditWidgetZeta::on_lineEditDisplayX_textEdited(const QString &text)
{
    if (const auto output = editedOutput()) {
        const int x = numberOf(text);
        output->m_iDisplayRight += x - output->m_iDisplayLeft;
        output->m_iDisplayLeft = x;
    }
}

void ZMonitorEditWidgetZeta::on_lineEditDisplayY_textEdited(const QString &text)
{
    if (const auto output = editedOutput()) {
        const int y = numberOf(text);
        output->m_iDisplayBottom += y - output->m_iDisplayTop;
        output->m_iDisplayTop = y;
    }
}

void ZMonitorEditWidgetZeta::on_lineEditDisplayW_textEdited(const QString &text)
{
    if (const auto output = editedOutput())
        output->m_iDisplayRight = output->m_iDisplayLeft + numberOf(text);
}

void ZMonitorEditWidgetZeta::on_lineEditDisplayH_textEdited(const QString &text)
{
    if (const auto output = editedOutput())
        output->m_iDisplayBottom = output->m_iDisplayTop + numberOf(text);
}

void ZMonitorEditWidgetZeta::on_lineEditValidWidth_textEdited(const QString &text)
{
    if (const auto output = editedOutput())
        output->m_iValidWidth = numberOf(text);
}

void ZMonitorEditWidgetZeta::on_lineEditValidHeight_textEdited(const QString &text)
{
    if (const auto output = editedOutput())
        output->m_iValidHeight = numberOf(text);
}

void ZMonitorEditWidgetZeta::on_slider_brightnessOut_valueChanged(int value)
{
    if (const auto output = editedOutput())
        output->m_nRBrightness = output->m_nGBrightness = output->m_nBBrightness = value;
}

void ZMonitorEditWidgetZeta::on_slider_contrastOut_valueChanged(int value)
{
    if (const auto output = editedOutput())
        output->m_nRContrast = output->m_nGContrast = output->m_nBContrast = value;
}

void ZMonitorEditWidgetZeta::setValiRect_cbStateChanged(int state)
{
    ui.lineEditValidWidth->setEnabled(isChecked(state));
    ui.lineEditValidHeight->setEnabled(isChecked(state));
}

void ZMonitorEditWidgetZeta::backupPort_cbStateChanged(int state)
{
    ui.comboBox_DisplayPort_2->setEnabled(isChecked(state));
}

void ZMonitorEditWidgetZeta::on_comboBox_Resolution_activated(int index)
{
    if (index == -1)
        return;
    ui.lineEdit_Width->setEnabled(index == 0);
    ui.lineEdit_Height->setEnabled(index == 0);
    if (index == 0) {
        ui.lineEdit_Width->setText(QStringLiteral("1920"));
        ui.lineEdit_Height->setText(QStringLiteral("1080"));
        return;
    }
    const QStringList parts = ui.comboBox_Resolution->itemText(index).split(QLatin1Char('x'));
    if (parts.size() == 2) {
        ui.lineEdit_Width->setText(parts.at(0));
        ui.lineEdit_Height->setText(parts.at(1));
    }
}
