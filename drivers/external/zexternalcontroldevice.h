#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"

// Base of every external-control source (MIDI in and out, DMX over Art-Net, OSC, timecode audio
// input). A device turns what it receives into controlAction (raw bytes in oriData) and, for
// timecode sources, timecodeAction. Signals may be emitted from any thread; receivers on the main
// thread get them queued.
class ZV_EXPORT ZExternalControlDevice : public QObject
{
    Q_OBJECT

public:
    explicit ZExternalControlDevice(QObject *parent = nullptr);
    ~ZExternalControlDevice() override;

    // The device kind; ECD_None until the subclass sets it.
    ECD_Type type() const { return m_type; }
    // The name of the open device, empty while none is open.
    QString deviceName() const { return m_deviceName; }
    // The available devices of the kind: id -> display name (refilled by updateDevices).
    QMap<QString, QString> devices() const { return m_devices; }
    // The last error text, empty when none.
    QString errorText() const { return m_errorText; }

    // Logs the message to the "Zorvane" category (when its debug output is on), then emits
    // controlAction with the same arguments. Any thread.
    void emitControlAction(ECD_Type type, const ECD_ID &id, const QString &key, int value, const QByteArray &oriData);

public slots:
    // Opens the device of that id; true when it is open afterwards.
    virtual bool open(const ECD_ID &id) = 0;
    // Closes it; true when it is closed afterwards.
    virtual bool close(const ECD_ID &id) = 0;
    virtual bool isOpened(const ECD_ID &id) = 0;
    // Refreshes the list of available devices.
    virtual void updateDevices() = 0;

signals:
    void controlAction(ECD_Type type, ECD_ID id, QString key, int value, QByteArray oriData);
    void timecodeAction(ECD_Type type, ECD_ID id, int msgType, int fpsType, uchar hour, uchar min, uchar sec,
                        uchar frame);
    void deviceChanged(ECD_Type type);
    void deviceOpended(ECD_Type type, ECD_ID id);
    void deviceClosed(ECD_Type type, ECD_ID id);

protected:
    // Any timer of a subclass refreshes the device list.
    void timerEvent(QTimerEvent *event) override;

    void setType(ECD_Type type) { m_type = type; }
    void setDeviceName(const QString &name) { m_deviceName = name; }
    void setDevices(const QMap<QString, QString> &devices) { m_devices = devices; }
    void setErrorText(const QString &text) { m_errorText = text; }

private:
    ECD_Type m_type = ECD_None;
    QString m_deviceName;
    QMap<QString, QString> m_devices;
    QString m_errorText;
};

// Registers "ECD_Type" and "ECD_ID" for queued signals (once; any thread).
ZV_EXPORT void registerExternalControlMetaTypes();
