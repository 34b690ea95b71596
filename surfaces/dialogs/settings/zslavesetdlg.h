#pragma once

#include "base/core/zglobal.h"

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;

// The slave host's page: how a called pre-plan is matched here ("PrePlanSysnMode"). GUI thread only.
class ZV_EXPORT ZSlaveSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZSlaveSetDlg();

    // result: the caller's QVariantMap; gets "PrePlanSysnMode" only when it changed.
    void getParam(void *result) override;

private:
    QComboBox *m_mode;
};
