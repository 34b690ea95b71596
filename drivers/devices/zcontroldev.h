#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/zsafeobject.h"

class ZDevProtocol;

// One link to an outside control device: a serial port (kind 1) or a UDP port (kind 2). It keeps
// the device type (0 unknown ... 8, named by ZComDevManager::typeName), whether the type was
// found by the system or chosen by the user, the connection state (0 closed, 2 communication
// error, 3 connected, 4 opening failed) and the byte protocol that speaks with the device. While
// the type is 0 and no protocol is attached, received chunks go to the type detectors.
class ZV_EXPORT ZControlDev : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    enum Kind { Serial = 1, Udp = 2 };

    ZControlDev(int port, int kind, QObject *parent = nullptr);
    // Destroys the protocol (its pending replies become no-ops).
    ~ZControlDev() override;

    // True when the link is open (state 3); a failure reports state 4 with its text.
    virtual bool open() = 0;
    virtual bool close() = 0;
    // Sends the bytes; peer names the destination of a UDP device and is empty for a serial one.
    virtual bool write(const char *data, qint64 length, const QByteArray &peer = QByteArray()) = 0;
    // Switches the silence check of a serial line, the announcements of a UDP device.
    virtual void setHeartbeat(bool on) = 0;
    // The text the port list shows for the link and the device manager announces bytes with.
    virtual QString portText() const;

    // Received bytes: to the protocol, or to the detectors while untyped; then announced
    // through the serial device manager's response signal. Any thread.
    void onDataReceived(const QByteArray &bytes, const QByteArray &peer);

    int port() const { return m_port; }
    int kind() const { return m_kind; }
    QString addressText() const { return m_address; }
    int deviceType() const { return m_type.load(); }
    int deviceState() const { return m_state.load(); }
    QString deviceName() const;
    // False once the user chose the type.
    bool isAutoType() const { return m_autoType.load(); }
    // Takes the type and its name; fixed marks it chosen by the user. Always announces the type.
    void setDeviceType(int type, bool fixed = true);
    void setDeviceName(const QString &name);
    // Replaces (and destroys) the protocol held before; null removes it.
    void setProtocol(ZDevProtocol *protocol);
    // Replaces the protocol and hands the one held before to the caller, who ends it with
    // retireProtocol (that waits for its running job: never under a lock such a job may take).
    ZDevProtocol *swapProtocol(ZDevProtocol *protocol);
    static void retireProtocol(ZDevProtocol *old);
    ZDevProtocol *protocol() const;

    // The type a chunk gives by the three detectors in order (Nimbus panel, console, splicer);
    // their assembly state carries over between chunks. 0 when none matched.
    int detectType(const QByteArray &bytes);

signals:
    void deviceTypeConfirm(int type);
    void deviceStateChanged(int state, const QString &error);
    void deviceNameChanged(const QString &name);

protected:
    // Emits deviceStateChanged only for a new state.
    void setDeviceState(int state, const QString &error = QString());
    void setAddressText(const QString &text) { m_address = text; }
    void setPort(int port) { m_port = port; }

private:
    struct Assembly
    {
        QByteArray buffer;
        bool inFrame = false;
        // Takes one byte; true with the whole frame in *frame when the byte ends one (a line feed,
        // after a carriage return where asked). Bytes outside a frame until its start byte and
        // frames longer than the limit are dropped.
        bool feed(char c, quint8 start, bool afterReturn, int limit, QByteArray *frame);
    };
    int detectPanel(const QByteArray &bytes);
    int detectConsole(const QByteArray &bytes);
    int detectSplicer(const QByteArray &bytes);

    int m_port;
    QString m_address;
    mutable QMutex m_nameMutex;
    QString m_name;
    int m_kind;
    std::atomic<int> m_type{0};
    std::atomic<int> m_state{0};
    std::atomic<bool> m_autoType{true};
    // Guards the protocol: swaps and parseData never meet
    mutable QRecursiveMutex m_protocolMutex;
    ZDevProtocol *m_protocol = nullptr;
    Assembly m_consoleAssembly;
    Assembly m_splicerAssembly;
};
