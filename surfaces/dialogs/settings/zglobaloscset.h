#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QLineEdit;
namespace ZUILIB {
class ZToolButton;
}

// The "OSC" settings page: OSC input on or off and its UDP port (1025 to 65535). The port is
// stored by the page itself, and a changed switch or port restarts the OSC input at once.
// GUI thread only.
class ZV_EXPORT ZGlobalOscSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalOscSet(QWidget *parent = nullptr);

    // Stores a changed "OSCInPort" directly, adds a changed "OSCInEnable" and restarts the input
    // when either changed.
    void getChangedSettings(QVariantMap &settings);
    ZUILIB::ZToolButton *enableBox() const { return m_enable; }
    QLineEdit *portBox() const { return m_port; }

private:
    ZUILIB::ZToolButton *m_enable;
    QLineEdit *m_port;
};
