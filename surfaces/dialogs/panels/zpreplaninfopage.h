#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "base/core/zglobal.h"

class QButtonGroup;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QTimeEdit;
class QVBoxLayout;
class ZMediaInfoItem;
class ZPrePlanMediaItem;
class ZShortcutsDlg;
struct ZMenuEntry;
namespace ZUILIB {
class ZToolButton;
}

// The side page of the pre-plan selected in the media library: its name, one-key shortcut, fade
// times, open mode and the list of its files. Every edit runs a pre-plan command at once; the
// page fills itself again from the model's messages (1275, 1708, 1628, 1605, 1158), empties its
// file list on 1159 and forgets a removed pre-plan (1602), posting 1291 with 0. GUI thread.
class ZV_EXPORT ZPrePlanInfoPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZPrePlanInfoPage(QWidget *parent = nullptr);
    ~ZPrePlanInfoPage() override;

    ZPrePlanMediaItem *prePlan() const;
    const QList<ZMediaInfoItem *> &fileRows() const { return m_rows; }
    ZMediaInfoItem *menuTargetRow() const;
    QListWidget *fileList() const { return m_fileList; }

    // Shows a pre-plan: nothing for null or a hidden group's; without an open project it is only
    // remembered; a pre-plan that is no live node leaves the page empty.
    void showPrePlan(ZPrePlanMediaItem *preplan);
    void clearFileRows();
    qint64 timeCodeOffsetMs() const;
    qint64 timeCodeLoopPeriodMs() const;

    // The end-mode menu's entries, for the row that asked last.
    std::vector<ZMenuEntry> menuRows();
    // The end-mode menu's rules for the row that asked last; false without that row.
    bool menuRowEnabled(int id) const;
    bool menuRowVisible(int id) const;
    bool menuRowChecked(int id) const;
    bool menuRowTriggered(int id);

    // The form's controls.
    QLabel *label_proPlanName = nullptr;
    QLineEdit *lineEdit_proPlanName = nullptr;
    ZShortcutsDlg *lineEdit_shortCut = nullptr;
    QDoubleSpinBox *dbSpin_InDuration = nullptr;
    QDoubleSpinBox *dbSpin_OutDuration = nullptr;
    QFrame *frame_playmode = nullptr;
    ZUILIB::ZToolButton *btnNormal = nullptr;
    ZUILIB::ZToolButton *btnInsert = nullptr;
    QFrame *frame_timecode = nullptr;
    QFrame *frame_timecode_arg0 = nullptr;
    QFrame *frame_timecode_arg1 = nullptr;
    ZUILIB::ZToolButton *btn_FoldTimeCode = nullptr;
    ZUILIB::ZToolButton *btn_TimeCodeSend = nullptr;
    ZUILIB::ZToolButton *btn_TimeCodeLoop = nullptr;
    QTimeEdit *te_timeCodeOffset = nullptr;
    QTimeEdit *te_timeCodeLoop = nullptr;
    ZUILIB::ZToolButton *btn_FoldFileList = nullptr;
    QScrollArea *scrollArea_prePlanMediaInfo = nullptr;

public slots:
    void onProPlanNameEditingFinished();
    void onShortCutEditingFinished(const QString &text);
    void onShortCutUpdate(const QString &text);
    void onOpenModeChanged();
    void onTimeCodeSendChanged();
    void onTimeCodeLoopChanged();
    void onTimeCodeEditingFinished();
    void onTimeCodeLoopEditingFinished();
    void onCutDurationChanged();

protected:
    void customEvent(QEvent *event) override;

private:
    void buildForm();
    QFrame *addRow(const char *name, bool timeCode);
    void forget(ZPrePlanMediaItem *preplan);
    ZPrePlanMediaItem *livePrePlan() const;

    QVBoxLayout *m_column = nullptr;
    QVBoxLayout *m_listPlace = nullptr;
    QListWidget *m_fileList = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QPointer<ZPrePlanMediaItem> m_prePlan;
    // The raw pointer the subscriptions of the shown pre-plan were made with
    ZPrePlanMediaItem *m_subscribed = nullptr;
    QList<ZMediaInfoItem *> m_rows;
    QPointer<ZMediaInfoItem> m_menuRow;
    // The file of that row, whose row stays the target when the rows are made again
    QString m_menuFile;
};
