#pragma once

#include <QWidget>

#include "zglobal.h"

class QCheckBox;
class QLineEdit;
class QRegularExpressionValidator;

// The page "连接设置" of the system settings: the Tiq signal's start-up state ("defaultEnableZAR")
// and the video console's address ("ControlAddress"). GUI thread only.
class ZV_EXPORT ZGlobalConnectSetting : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalConnectSetting(QWidget *parent = nullptr);

    // Adds "defaultEnableZAR" when it changed. The console address is stored here directly when the
    // box is empty or holds an address, and never enters the map.
    void getChangedSettings(QVariantMap &settings);
    QCheckBox *tiqBox() const { return m_tiq; }
    QLineEdit *addressBox() const { return m_address; }

private:
    QCheckBox *m_tiq;
    QLineEdit *m_address;
    QRegularExpressionValidator *m_validator;
};
