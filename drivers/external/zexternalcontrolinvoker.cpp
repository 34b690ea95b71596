#include "drivers/external/zexternalcontrolinvoker.h"

#include <QDebug>

#include "drivers/external/dmx/zdmxmanager.h"
#include "drivers/external/zexternalcontroldevice.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "base/core/zorvanecategory.h"
#include "drivers/external/osc/zoscmanager.h"
#include "model/project/timecode/ztimecodemanager.h"

ZExternalControlInvoker::ZExternalControlInvoker()
{
    autoRelease = true;
    registerExternalControlMetaTypes();
}

ZExternalControlInvoker::~ZExternalControlInvoker() = default;

void ZExternalControlInvoker::addDevice(QObject *device)
{
    auto *source = qobject_cast<ZExternalControlDevice *>(device);
    if (!source)
        return;
    // Guarded pointers: a deleted device's address taken by a new one is no repeat
    if (m_devices.contains(QPointer<QObject>(device))) {
        qCDebug(zorvaneCategory) << "ZExternalControlMapper::addDevice: dev is exist!";
        return;
    }
    connect(source, &ZExternalControlDevice::controlAction, this, &ZExternalControlInvoker::onControlAction);
    connect(source, &ZExternalControlDevice::timecodeAction, this, &ZExternalControlInvoker::onTimecodeAction);
    m_devices.append(device);
}

QList<QObject *> ZExternalControlInvoker::devices() const
{
    QList<QObject *> list;
    for (const QPointer<QObject> &device : m_devices)
        list.append(device.data());
    return list;
}

void ZExternalControlInvoker::onControlAction(ECD_Type type, ECD_ID, QString, int, QByteArray oriData)
{
    if (oriData.isEmpty())
        return;
    switch (type) {
    case ECD_MidiIn: ZMidiExtrnalControlManager::instance()->onControlInput(oriData); break;
    case ECD_Dmx: ZDmxManager::instance()->onControlInput(oriData); break;
    case ECD_Osc: ZOscManager::instance()->invoke(oriData); break;
    default: break;
    }
}

void ZExternalControlInvoker::onTimecodeAction(ECD_Type type, ECD_ID, int msgType, int fpsType, uchar hour, uchar min,
                                               uchar sec, uchar frame)
{
    ZTimeCodeManager::instance()->followTimeCode(type, msgType, MTCPacket{fpsType, hour, min, sec, frame});
}
