#pragma once

#include <QGroupBox>
#include <QVariantMap>

#include "base/core/zglobal.h"

class QLineEdit;
class QSpinBox;

// The "组网" box of the program settings: the group key the hosts of a group share (never shown,
// reported only when typed), the address and port this host listens on, the ports it tries on a
// peer's address and this host's program text, the second part of its name in the group. They
// take effect at the next start. GUI thread only.
class ZV_EXPORT ZGroupNetworkBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZGroupNetworkBox(QWidget *parent = nullptr);

    // Adds the keys whose value the box changed.
    void getChangedSettings(QVariantMap &settings) const;

    QLineEdit *keyBox() const { return m_key; }
    QLineEdit *addressBox() const { return m_address; }
    QSpinBox *portBox() const { return m_port; }
    QLineEdit *peerPortsBox() const { return m_peerPorts; }
    QLineEdit *programBox() const { return m_program; }

private:
    QLineEdit *m_key;
    QLineEdit *m_address;
    QSpinBox *m_port;
    QLineEdit *m_peerPorts;
    QLineEdit *m_program;
    bool m_keyEdited = false;
};
