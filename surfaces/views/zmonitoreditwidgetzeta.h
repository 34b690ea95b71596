#pragma once

#include <QMap>
#include <QPair>
#include <QSharedPointer>

#include "base/core/st_zetaport.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "surfaces/views/zmonitoreditzetaform.h"
#include "model/media/zrenderrectowner.h"

class ZetaMonitorItem;
class ZStageItem;

// Body of the "Zeta屏幕管理" dialog: the Zeta device's input and output ports on card widgets, a
// settings page for the chosen port and one frame per Zeta screen. Edits go to private copies of
// the port records; getParam sends them to the device (706) and moves the screens (Modify).
// GUI thread only.
class ZV_EXPORT ZMonitorEditWidgetZeta : public ZDialogContentBase, public ZRenderRectOwner
{
    Q_OBJECT

public:
    static constexpr const char *StageId = "{306A73D0-3535-4630-9158-30658EBAA459}";

    ZMonitorEditWidgetZeta();
    ~ZMonitorEditWidgetZeta() override;

    // Opens the editor in "Zeta屏幕管理" with Ok, Cancel and Apply; Ok applies. The result button.
    static int runDialog(QWidget *parent);

    // Commits the port copies (706, inputs then outputs), the touched frames (Modify) and, when a
    // port was committed, message 1208. The argument is not read.
    void getParam(void *result) override;
    void onApply() override;

    const Ui_ZMonitorEditWidgetZeta &form() const { return ui; }
    QSharedPointer<st_ZetaPort> currentPort() const { return m_currentPort; }
    const QList<QSharedPointer<st_ZetaInputPortInfo>> &editedInputPorts() const { return m_editedInputPorts; }
    const QList<QSharedPointer<st_ZetaOutputPortInfo>> &editedOutputPorts() const { return m_editedOutputPorts; }
    // The frame of the Zeta screen on that output port, or null.
    ZRenderRectBase *frameOfPort(int card, int port) const { return m_frameOfPort.value(qMakePair(card, port)); }

public slots:
    void onInputClicked(int card, int port);
    void onOutputClicked(int card, int port);
    void displayPortsIndexChanged(int index);
    void siganlModeIndexChanged(int index);
    void edid_cbStateChanged(int state);
    void hotbackup_cbStateChanged(int state);
    void setValiRect_cbStateChanged(int state);
    void backupPort_cbStateChanged(int state);
    void onRadioStateChanged(bool on);
    void on_lineEdit_edidWidth_textEdited(const QString &text);
    void on_lineEdit_edidHeight_textEdited(const QString &text);
    void on_lineEditValidWidth_textEdited(const QString &text);
    void on_lineEditValidHeight_textEdited(const QString &text);
    void on_lineEditDisplayX_textEdited(const QString &text);
    void on_lineEditDisplayY_textEdited(const QString &text);
    void on_lineEditDisplayW_textEdited(const QString &text);
    void on_lineEditDisplayH_textEdited(const QString &text);
    void on_comboBox_Resolution_activated(int index);
    void on_comboBox_hotInPut_activated(int index);
    void on_slider_brightness_valueChanged(int value);
    void on_slider_contrast_valueChanged(int value);
    void on_checkBox_enableOutput_stateChanged(int state);
    void on_slider_brightnessOut_valueChanged(int value);
    void on_slider_contrastOut_valueChanged(int value);
    void on_lineEdit_ScreenName_textEdited(const QString &text);
    void on_lineEdit_ScreenName_2_textEdited(const QString &text);
    void onRenderRectGeometryChanged(ZRenderRectBase *frame);
    void onCurrentRenderRectChanged(ZRenderRectBase *frame);

protected:
    void showEvent(QShowEvent *event) override;

private:
    using PortKey = QPair<int, int>;
    void connectControls();
    void setupCardImages();
    void refreshPortImages();
    void fillModeAndDisplayLists();
    void selectPortCell(ZUILIB::ZCardWidget *card, int port);
    void showInputPort(int card, int port);
    void showOutputPort(int card, int port);
    // The private copy of the current port of that kind, made on first use; null when the
    // current port is of the other kind.
    QSharedPointer<st_ZetaInputPortInfo> editedInput();
    QSharedPointer<st_ZetaOutputPortInfo> editedOutput();
    QSharedPointer<st_ZetaPort> findEditedPort(const QSharedPointer<st_ZetaPort> &port, bool input) const;
    QSharedPointer<st_ZetaCardInfoStru> outputCardById(int card) const;
    QSharedPointer<st_ZetaPort> outputPortAt(int card, int port) const;
    void addScreenFrame(ZetaMonitorItem *screen);
    void markFrameTouched(ZRenderRectBase *frame);
    void fillHotBackupList(const QString &name, int card, int port);
    void commitFrameGeometry();

    Ui_ZMonitorEditWidgetZeta ui;
    ZUILIB::ZCardWidget *m_cardWidgets[10] = {};
    QMap<PortKey, ZRenderRectBase *> m_frameOfPort;
    QList<ZRenderRectBase *> m_touchedFrames;
    bool m_shown = false;
    QList<QSharedPointer<st_ZetaInputPortInfo>> m_editedInputPorts;
    QList<QSharedPointer<st_ZetaOutputPortInfo>> m_editedOutputPorts;
    QSharedPointer<st_ZetaPort> m_currentPort;
    bool m_portsCommitted = false;
    ZStageItem *m_stage = nullptr;
};
