#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

// Listens to the devices that drive actions and hands each raw message to the mapping manager of
// the device's kind: MIDI input (1), DMX (3), OSC (4). Lives on the main thread; messages of
// devices on other threads arrive queued, so every action runs there.
class ZV_EXPORT ZExternalControlInvoker : public QObject, public Instance<ZExternalControlInvoker>
{
    Q_OBJECT
    friend class Instance<ZExternalControlInvoker>;

public:
    ~ZExternalControlInvoker() override;

    // Connects the device's controlAction and timecodeAction (automatic connections) and lists it;
    // a device already listed is only logged. Devices are never removed. Main thread.
    void addDevice(QObject *device);
    // The devices listed so far (a deleted one reads as null).
    QList<QObject *> devices() const;

public slots:
    // Hands oriData to the manager of the type; empty messages and other types go nowhere.
    void onControlAction(ECD_Type type, ECD_ID id, QString key, int value, QByteArray oriData);
    // Hands a time code to the time-code sequences, which follow the source "TimeCodeMode" names.
    void onTimecodeAction(ECD_Type type, ECD_ID id, int msgType, int fpsType, uchar hour, uchar min, uchar sec,
                          uchar frame);

private:
    ZExternalControlInvoker();

    QList<QPointer<QObject>> m_devices;
};
