#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QWidget>

#include "surfaces/selftest/zautomatictestingdlg.h"
#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "surfaces/views/zdebuginfopanel.h"
#include "base/core/zglobal.h"

class QLabel;
class QRadioButton;
class QTextEdit;
class QSpyServer;
namespace ZUILIB {
class ZToolButton;
}

// The engineering window: engine switches (sent as one developer-settings command each click, or
// straight to this host's engine for decoding and rendering), the performance view, self-test and
// protocol test in one floating dock, the UI-inspection server and the stand-by host's clock
// reports (message 1105). The controls start from fixed states; nothing is read. GUI thread only.
class ZV_EXPORT ZDevelopmentToolDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZDevelopmentToolDlg(QWidget *parent = nullptr);
    ~ZDevelopmentToolDlg() override;

    ZUILIB::ZToolButton *button(const QString &objectName) const;
    QRadioButton *hardClock() const { return m_hard; }
    QRadioButton *softClock() const { return m_soft; }
    QTextEdit *realEdit() const { return m_realEdit; }
    QTextEdit *adjustEdit() const { return m_adjustEdit; }
    QLabel *failureLabel() const { return m_label; }
    QDockWidget *toolDock() const { return m_toolDock; }
    // The one inspection server of the process, null while none runs.
    static QSpyServer *spyServer();

    // Shows one tool in the shared floating dock: 0 the performance view, 1 the self-test,
    // 2 the protocol test; each made on first use and kept.
    void showTool(int tool);
    // Starts the inspection server for the main window unless one runs.
    void startSpyServer();
    // One engine switch through the developer-settings command, run at once.
    static void sendDevSetting(const QString &key, const QVariant &value);

protected:
    void customEvent(QEvent *event) override;

private:
    ZUILIB::ZToolButton *addCheck(const QString &name, const QString &text, bool checked);
    ZUILIB::ZToolButton *addTool(const QString &name, const QString &text);
    void showClockReport(const QString &report);

    QRadioButton *m_hard;
    QRadioButton *m_soft;
    QTextEdit *m_realEdit;
    QTextEdit *m_adjustEdit;
    QLabel *m_label;
    QPointer<QDockWidget> m_toolDock;
    QPointer<ZDebugInfoPanel> m_performancePanel;
    QPointer<ZAutomaticTestingDlg> m_selfTestDialog;
    QPointer<ZComProtocolTestDlg> m_protocolTestDialog;
};
