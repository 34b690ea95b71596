#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QRegularExpressionValidator;
namespace ZUILIB {
class ZToolButton;
}

// How the system reaches the Zeta device.
enum E_ZetaConnectMode { ZetaConnectNetwork = 0, ZetaConnectSerial = 1 };
Q_DECLARE_METATYPE(E_ZetaConnectMode)

// The page "连接设置" of the system settings: the splicer's start-up signals and its link (network
// through an adapter, or a serial port; built but hidden), the video console's address, the text
// command peers and what a console may do, and the cloud platform's token and media folder.
// GUI thread only.
class ZV_EXPORT ZGlobalConnectSetting : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalConnectSetting(QWidget *parent = nullptr);

    // Adds the changed keys. The console address ("ControlAddress") is stored here directly when
    // the box is empty or holds an address and handed to the console channel; a typed cloud token
    // is stored directly too. Neither ever enters the map.
    void getChangedSettings(QVariantMap &settings);

    ZUILIB::ZToolButton *tiqBox() const { return m_tiq; }
    ZUILIB::ZToolButton *rymBox() const { return m_rym; }
    QFrame *zetaBlock() const { return m_zetaBlock; }
    QRadioButton *networkButton() const { return m_network; }
    QRadioButton *serialButton() const { return m_serial; }
    QComboBox *adapterBox() const { return m_adapter; }
    QLineEdit *zetaAddressBox() const { return m_zetaAddress; }
    QComboBox *portBox() const { return m_port; }
    QComboBox *baudRateBox() const { return m_baudRate; }
    QLineEdit *addressBox() const { return m_address; }
    QLineEdit *textPeersBox() const { return m_textPeers; }
    ZUILIB::ZToolButton *shutdownBox() const { return m_shutdown; }
    ZUILIB::ZToolButton *keysBox() const { return m_keys; }
    QLineEdit *tokenBox() const { return m_token; }
    QLineEdit *mediaRootBox() const { return m_mediaRoot; }

    // What the operator must mend before Ok: an address that is not whole yet (such as "10.1.2")
    // or a peer list with a part that is no address; empty when the page can be taken. The box
    // at fault is given.
    QString inputProblem(QLineEdit **box = nullptr) const;

    // The peer list as stored: the addresses of a comma-separated text joined by ","; false when
    // any part is not an IPv4 address.
    static bool normalisePeers(const QString &text, QString *peers);

private:
    void fillAdapters();
    void fillPorts();
    void collectConsole(QVariantMap &settings);

    ZUILIB::ZToolButton *m_tiq;
    ZUILIB::ZToolButton *m_rym;
    QFrame *m_rymRow;
    QFrame *m_zetaBlock;
    QRadioButton *m_network;
    QRadioButton *m_serial;
    QButtonGroup *m_mode;
    QFrame *m_adapterRow;
    QFrame *m_ipRow;
    QFrame *m_comRow;
    QComboBox *m_adapter;
    QLineEdit *m_zetaAddress;
    QComboBox *m_port;
    QComboBox *m_baudRate;
    QLineEdit *m_address;
    QRegularExpressionValidator *m_validator;
    QLineEdit *m_textPeers;
    ZUILIB::ZToolButton *m_shutdown;
    ZUILIB::ZToolButton *m_keys;
    QLineEdit *m_token;
    QLineEdit *m_mediaRoot;
};
