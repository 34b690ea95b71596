#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QLineEdit;
namespace ZUILIB {
class ZToolButton;
}

// The "自动备份" settings page: automatic backup on or off and its interval in minutes. The
// interval is reported on every Ok. GUI thread only.
class ZV_EXPORT ZBackupSetting : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZBackupSetting(QWidget *parent = nullptr);

    // result: the shell's QVariantMap; adds "AutoBackup" when changed and always
    // "AutoBackupInterval" (an emptied interval that differs from the stored one becomes 5).
    void getParam(void *result) override;
    ZUILIB::ZToolButton *enableBox() const { return m_enable; }
    QLineEdit *intervalBox() const { return m_interval; }

private:
    ZUILIB::ZToolButton *m_enable;
    QLineEdit *m_interval;
};
