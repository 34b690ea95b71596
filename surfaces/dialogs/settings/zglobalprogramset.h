#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTimeEdit;
class ZGroupNetworkBox;
namespace ZUILIB {
class ZToolButton;
}

// The "程序设置" settings page: this host's name for the group, the lock password (only ever
// reported as a salted hash) and its hint, start-up behaviour and the daily shutdown, which is
// handed to this host's shutdown timer on every Ok, and the weather service's address
// ("WeatherServiceAddress", http or https; another entry is shown as wrong and not stored). GUI
// thread only.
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
    QLineEdit *weatherBox() const { return m_weather; }
    QLabel *weatherHint() const { return m_weatherHint; }
    // Whether the text (trimmed) is empty or an http or https address with a host.
    static bool isWeatherAddress(const QString &text);
    QTimeEdit *shutDownTimeBox() const { return m_shutDownTime; }
    // The group network settings of this host.
    ZGroupNetworkBox *networkBox() const { return m_network; }
    // The check box of a key ("AutoRun", "AutoLoadProject", ... "ShutDownEnable").
    ZUILIB::ZToolButton *checkBox(const QString &key) const;

private:
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_tip;
    QLineEdit *m_weather;
    QLabel *m_weatherHint;
    QTimeEdit *m_shutDownTime;
    QFrame *m_unattendedFrame;
    ZGroupNetworkBox *m_network;
    bool m_passwordEdited = false;
};
