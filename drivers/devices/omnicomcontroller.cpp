#include "drivers/devices/omnicomcontroller.h"

#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zcontroldev.h"
#include "drivers/devices/zvideoprotocol.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "base/core/zorvanecategory.h"

OmniComController::OmniComController()
{
    autoRelease = true;
    // Its list is the main thread's: a first use on a device thread must not make that thread
    // its home (a removal from there would then change the list under the main thread's reads)
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    m_resolutions = QStringList{QStringLiteral("3840*2160"), QStringLiteral("3840*1080"),
                                QStringLiteral("1920*1080"), QStringLiteral("7680*1080")};
}

QString OmniComController::nameOf(int devNo, int width, int height)
{
    if (devNo == 255)
        return QStringLiteral("Omni_%1*%2").arg(width).arg(height);
    return QStringLiteral("PSOmni_") + QString::number(devNo);
}

void OmniComController::sortDevices()
{
    std::stable_sort(m_devices.begin(), m_devices.end(),
                     [](const QSharedPointer<st_OmniDevInfoStru> &a, const QSharedPointer<st_OmniDevInfoStru> &b) {
                         return a->devNo < b->devNo;
                     });
}

void OmniComController::OmniDevAdd(int devNo, int width, int height, QString devId, bool isOn)
{
    auto record = QSharedPointer<st_OmniDevInfoStru>::create();
    record->devNo = devNo;
    record->width = width;
    record->height = height;
    record->devId = devId;
    record->isOn = isOn;
    record->name = nameOf(devNo, width, height);
    record->comName = nameDevice(devId, record->name);
    m_devices.append(record);
    qCDebug(zorvaneCategory()) << "OmniDevAdd" << devNo;
    sortDevices();
    emit OmniDevsChanged(devNo != 255);
}

void OmniComController::OmniDevUpdate(int devNo, int width, int height, QString devId, bool isOn)
{
    for (const QSharedPointer<st_OmniDevInfoStru> &record : qAsConst(m_devices)) {
        if (record->devId != devId)
            continue;
        if (record->width == width && record->height == height && record->isOn == isOn)
            continue;
        record->width = width;
        record->height = height;
        record->isOn = isOn;
        const QString name = nameOf(devNo, width, height);
        if (name != record->name) {
            record->name = name;
            nameDevice(devId, name);
        }
        if (devNo == record->devNo)
            emit OmniDevResolutionRatioChanged(record->devNo != 255, devId);
        return;
    }
}

void OmniComController::OmniDevRemove(QString devId)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, devId] { OmniDevRemove(devId); }, Qt::QueuedConnection);
        return;
    }
    for (int i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i)->devId != devId)
            continue;
        const int number = m_devices.at(i)->devNo;
        m_devices.removeAt(i);
        sortDevices();
        emit OmniDevsChanged(number != 255);
        return;
    }
    emit OmniDevsChanged(true);
}

QByteArray OmniComController::commandFrame(quint8 code, quint8 argument)
{
    QByteArray frame(10, '\0');
    frame[0] = char(0x14);
    frame[1] = char(0xFF);
    frame[2] = char(code);
    frame[3] = char(0x0A);
    frame[5] = char(argument);
    quint8 sum = 0;
    for (int i = 0; i < 7; ++i)
        sum = quint8(sum + quint8(frame.at(i)));
    frame[7] = char(sum);
    frame[8] = '\r';
    frame[9] = '\n';
    return frame;
}

QByteArray OmniComController::switchFrame(bool isOn)
{
    return commandFrame(0xF1, isOn ? 0xAA : 0x00);
}

QByteArray OmniComController::resolutionFrame(int index)
{
    return commandFrame(0xF3, quint8(index));
}

QString OmniComController::nameDevice(const QString &devId, const QString &name)
{
    QString text;
    if (ZComDevManager *serial = ZComDevManager::existing()) {
        serial->withDevice(devId, [&](ZControlDev *device) {
            text = device->portText();
            device->setDeviceName(name);
            return true;
        });
    }
    return text;
}

bool OmniComController::switchInsideOmniDev(QString devId, bool isOn)
{
    // The serial device of that GUID, through its console protocol
    if (ZComDevManager *serial = ZComDevManager::existing()) {
        return serial->withConsole(devId, [isOn](ZVideoProtocol *console) { return console->sendOmniSwitch(isOn); });
    }
    return false;
}

bool OmniComController::setOmniDevResolutionRatio(QString devId, int index)
{
    if (index < 0 || index >= m_resolutions.size())
        return false;
    if (ZComDevManager *serial = ZComDevManager::existing()) {
        return serial->withConsole(devId, [index](ZVideoProtocol *console) { return console->sendOmniResolution(index); });
    }
    return false;
}

QSharedPointer<st_OmniDevInfoStru> OmniComController::findOmniDev(QString devId) const
{
    for (const QSharedPointer<st_OmniDevInfoStru> &record : m_devices) {
        if (record->devId == devId)
            return record;
    }
    return {};
}

QList<QSharedPointer<st_OmniDevInfoStru>> OmniComController::insideOmniDevs() const
{
    QList<QSharedPointer<st_OmniDevInfoStru>> list;
    for (const QSharedPointer<st_OmniDevInfoStru> &record : m_devices) {
        if (record->devNo != 255)
            list.append(record);
    }
    return list;
}

QList<QSharedPointer<st_OmniDevInfoStru>> OmniComController::outsideOmniDevs() const
{
    QList<QSharedPointer<st_OmniDevInfoStru>> list;
    for (const QSharedPointer<st_OmniDevInfoStru> &record : m_devices) {
        if (record->devNo == 255)
            list.append(record);
    }
    return list;
}
