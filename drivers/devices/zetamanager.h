#pragma once

#include <QObject>
#include <QString>
#include <atomic>

#include "platform/zetafunc/zetafunc.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

Q_DECLARE_METATYPE(Zeta::Zeta_Play_Status)

// The connection to the Zeta video processing device. Owns the device library's function
// object and receives its callbacks (possibly on the library's thread): a connection is logged,
// flagged and handed to the main thread, which either asks the device for all its data (no
// project cards yet, wait label 2504 until 2505) or, on the master (ZorvaneDeviceRole 2), pushes
// the project's ports and Zeta programs and submits everything. Follows SwitchEffLen (1102).
class ZV_EXPORT ZetaManager : public QObject, public IUpdateAction, public Instance<ZetaManager>
{
    Q_OBJECT
    friend class Instance<ZetaManager>;

public:
    ~ZetaManager() override;

    // The device function object; null when the device library gave none.
    IZetaFunc *funcObject() const { return m_func; }
    // Connects the device over a serial port or the network. Without a device library nothing is
    // connected: the log says the device is not available, Signal_ZetaConnected(false) follows
    // and the result is negative (as it is for arguments the library refuses).
    int connectSerial(int port, int baudRate);
    int connectNetwork(const int32_t device[4], const int32_t local[4], int port);
    // Whether the device last reported itself connected.
    bool isConnected() const { return m_connected.load(); }

    // Splits "a.b.c.d" (empty parts kept) into four decimal numbers, 0 for a part that is no
    // number; false and out untouched unless there are exactly four parts.
    static bool parseZetaIpAddress(const QString &text, int out[4]);
    // The switch effect in frames at 60 per second for a length in milliseconds (truncated).
    static int switchEffectFrames(int milliseconds) { return milliseconds * 60 / 1000; }

    // The device library's callbacks, from any thread; their work runs on the manager's
    // (main) thread.
    void UpdateConnectState(bool connected) override;
    void UpdateAllInfo() override;
    void UpdateHardwareInfo() override;
    void UpdateDeviceInputInfo() override;
    void UpdatePlayState(Zeta::Zeta_Play_Status status) override;

signals:
    void Signal_ZetaConnected(bool bConnected);
    void Signal_ZetaHardwareInfoChanged();
    void Signal_ZetaDeviceInputInfoChanged();
    void Signal_ZetaPlayStateChanged(Zeta::Zeta_Play_Status nStatus);

protected:
    void customEvent(QEvent *event) override;

private slots:
    void onConnectZetaSucceeded(bool connected);
    void onReadDeviceInfo();

private:
    ZetaManager();
    void applySwitchEffect();
    void reportUnavailable();
    void onAllInfo();
    void onHardwareInfo();
    void onDeviceInputInfo();

    IZetaFunc *m_func = nullptr;
    unsigned char m_hardwareInfo[Zeta::HardwareInfoSize] = {};
    std::atomic<bool> m_connected{false};
};
