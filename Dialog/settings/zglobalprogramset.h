#pragma once

#include <QVariantMap>
#include <QWidget>

#include "zglobal.h"

class QFrame;
class QLineEdit;
class QTimeEdit;
class ZGroupNetworkBox;
namespace ZUILIB {
class ZToolButton;
}

// The "程序设置" settings page: this host's name for the group, the lock password (only ever
// reported as a salted hash) and its hint, start-up behaviour and the daily shutdown, which is
// handed to this host's shutdown timer on every Ok. GUI thread only.
class ZV_EXPORT ZGlobalProgramSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalProgramSet(QWidget *parent = nullptr);

    // Adds the changed keys; "ZorvanePassword" only when the entry was edited.
    void getChangedSettings(QVariantMap &settings);

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *passwordBox() const { return m_password; }
    QLineEdit *tipBox() const { return m_tip; }
    QTimeEdit *shutDownTimeBox() const { return m_shutDownTime; }
    // The group network settings of this host.
    ZGroupNetworkBox *networkBox() const { return m_network; }
    // The check box of a key ("AutoRun", "AutoLoadProject", ... "ShutDownEnable").
    ZUILIB::ZToolButton *checkBox(const QString &key) const;

private:
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_tip;
    QTimeEdit *m_shutDownTime;
    QFrame *m_unattendedFrame;
    ZGroupNetworkBox *m_network;
    bool m_passwordEdited = false;
};
