#include "drivers/external/zexternalcontroldevice.h"

#include <QDebug>
#include <mutex>

#include "base/core/zorvanecategory.h"

void registerExternalControlMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ECD_Type>("ECD_Type");
        qRegisterMetaType<ECD_ID>("ECD_ID");
    });
}

ZExternalControlDevice::ZExternalControlDevice(QObject *parent)
    : QObject(parent)
{
    registerExternalControlMetaTypes();
}

ZExternalControlDevice::~ZExternalControlDevice() = default;

void ZExternalControlDevice::emitControlAction(ECD_Type type, const ECD_ID &id, const QString &key, int value,
                                               const QByteArray &oriData)
{
    qCDebug(zorvaneCategory) << "ZExternalControlDevice::emitControlAction -> type: " << int(type) << " id:" << id
                             << " key:" << key.toLocal8Bit().constData() << " value:" << value
                             << " oriData:" << oriData.toHex();
    emit controlAction(type, id, key, value, oriData);
}

void ZExternalControlDevice::timerEvent(QTimerEvent *)
{
    updateDevices();
}
