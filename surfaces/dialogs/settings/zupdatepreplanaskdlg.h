#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class ZPrePlanMediaItem;
namespace ZUILIB {
class ZToolButton;
}

// Translation context of the pre-plan update's titles and questions.
class ZV_EXPORT ZUpdatePrePlanWidget : public QWidget
{
    Q_OBJECT
};

// The question before a pre-plan is overwritten from the stage, with its "不再提醒" switch.
class ZV_EXPORT ZUpdatePrePlanAskDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZUpdatePrePlanAskDlg();
    void setQuestion(const QString &text);
    // Stores a changed "不再提醒" through the settings command; always true.
    bool onOk() override;

private:
    QLabel *m_label = nullptr;
    ZUILIB::ZToolButton *m_notify = nullptr;
};

// Asks (unless switched off) and then updates the pre-plan of kind 0 (pre-plan), 1 (main KV) or
// 2 (picture KV) from the current stage; other kinds and a null item do nothing. True when the
// update was handed on; false too when the pre-plan was deleted while the question was open.
ZV_EXPORT bool confirmUpdatePrePlan(ZPrePlanMediaItem *preplan, int kind, QWidget *parent = nullptr);
