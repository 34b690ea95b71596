#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QStackedWidget;
class QTabWidget;
class ZProgramFileArgPage;
class ZetaInputSrcArgPage;
class ZPrePlanInfoPage;
class ZPlayProgressPage;
class ZFileTransferPage;
class ZPrePlanMediaItem;

// The side panel of the selected program file: a settings tab whose stack shows the program file
// page (0), the selected pre-plan's information page (1) or, for a file on one of the Zeta
// stages, the Zeta input-source page (2). It follows the selection through messages 1003, 1160,
// 1275 and 1291. Further tabs show the play progress of the open programs' files
// and the files sent to the peers ("更新"). Main thread.
class ZV_EXPORT ZProgFileQuickSettingDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZProgFileQuickSettingDlg(QWidget *parent = nullptr);
    ~ZProgFileQuickSettingDlg() override;

    QTabWidget *tabWidget() const { return m_tabs; }
    QStackedWidget *settingStack() const { return m_stack; }
    ZProgramFileArgPage *fileArgPage() const { return m_filePage; }
    ZetaInputSrcArgPage *zetaPage() const { return m_zetaPage; }
    ZPrePlanInfoPage *prePlanPage() const { return m_prePlanPage; }
    // The play-progress page, made with the programs open now the first time it is asked for
    // (when the operator opens its tab).
    ZPlayProgressPage *progressPage();
    ZFileTransferPage *transferPage() const { return m_transferPage; }

protected:
    void customEvent(QEvent *event) override;

private:
    // A live pre-plan outside the hidden groups shows its information page.
    void showPrePlanPage(ZPrePlanMediaItem *prePlan);
    // Every tab page on or off.
    void setPagesEnabled(bool enabled);
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    ZProgramFileArgPage *m_filePage = nullptr;
    ZetaInputSrcArgPage *m_zetaPage = nullptr;
    ZPrePlanInfoPage *m_prePlanPage = nullptr;
    QWidget *m_progressTab = nullptr;
    ZPlayProgressPage *m_progressPage = nullptr;
    ZFileTransferPage *m_transferPage = nullptr;
};
