#include "zcomdevmanager.h"

#include <QTimer>
#include <algorithm>

#include "zcomlistdlg.h"
#include "zconfiger.h"
#include "zmenucommands.h"
#include "zframedialog.h"
#include "zmonitormanager.h"
#include "zorvanecategory.h"
#include "zrcconsumptiondetector.h"
#include "zserialcontroldev.h"
#include "zusbdevicemanger.h"
#include "zvideoprotocol.h"

ZComDevManager::ZComDevManager()
{
    s_existing = this;
    autoRelease = true;
    ZMenuCommands::registerCommand(2092, this, [this] { showComList(); });
    connect(ZUSBDeviceManger::instance(), &ZUSBDeviceManger::sigPortStateChanged, this,
            &ZComDevManager::onPortStateChanged);
    QTimer::singleShot(200, this, [this] { addNewPorts(); });
}

ZComDevManager::~ZComDevManager()
{
    s_existing = nullptr;
    qDeleteAll(m_devices);
}

ZComDevManager *ZComDevManager::existing()
{
    return s_existing.load();
}

void ZComDevManager::attachProtocol(ZControlDev *device, int type)
{
    switch (type) {
    case 0:
        device->setProtocol(nullptr);
        break;
    case 1:
    case 2:
    case 4:
    case 5:
    case 8: {
        if (qobject_cast<ZVideoProtocol *>(device->protocol()))
            break;
        auto *protocol = new ZVideoProtocol(device);
        protocol->setResourceMonitor(m_monitor);
        device->setProtocol(protocol);
        break;
    }
    default:
        break;
    }
}

QString ZComDevManager::typeName(int type)
{
    switch (type) {
    case 0: return tr("未知");
    case 1: return QStringLiteral("Omni");
    case 2: return tr("视频控台(Orca)");
    case 3: return tr("视频控台(Pavo)");
    case 4: return tr("视频控台(Vega)");
    case 5: return tr("视频控台(Lyra)");
    case 6: return tr("拼接器");
    case 7: return tr("显示面板");
    case 8: return tr("万能中控");
    default: return QString();
    }
}

void ZComDevManager::onPortStateChanged(const QString &portName, bool mount)
{
    qCDebug(zorvaneCategory) << "autoConnect" << portName << mount;
    if (mount)
        addDevice(portName);
}

QStringList ZComDevManager::addNewPorts()
{
    const QStringList names = ZUSBDeviceManger::serialPortNames();
    QStringList added;
    for (const QString &name : names) {
        const bool known = std::any_of(m_devices.cbegin(), m_devices.cend(), [&name](ZControlDev *device) {
            return device->portText() == name;
        });
        if (!known)
            added << name;
    }
    qCInfo(zorvaneCategory) << tr("可用串口数:%1 %2").arg(names.size()).arg(added.join(QLatin1Char(',')));
    for (const QString &name : qAsConst(added))
        addDevice(name);
    return added;
}

void ZComDevManager::addDevice(const QString &portName)
{
    for (ZControlDev *device : qAsConst(m_devices)) {
        if (device->portText() == portName)
            return;
    }
    auto *device = new ZSerialControlDev(portName);
    m_devices << device;
    connect(device, &ZControlDev::deviceStateChanged, this,
            [this, device](int state, const QString &) { onDeviceState(device, state); });
    connect(device, &ZControlDev::deviceNameChanged, this, &ZComDevManager::devsChanged);
    connect(device, &ZControlDev::deviceTypeConfirm, this, [this, device](int type) {
        if (m_devices.contains(device))
            attachProtocol(device, type);
        emit devsChanged();
    });
    const QStringList entries =
        ZConfiger::instance()->getConfigString(QStringLiteral("ComList")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(','));
        if (parts.size() == 2 && parts.at(0) == portName)
            device->setDeviceType(parts.at(1).toInt(), true);
    }
    emit devsChanged();
    device->open();
}

void ZComDevManager::onDeviceState(ZControlDev *device, int state)
{
    // A port in communication error keeps its device: the worker reconnects it
    if (state != 4)
        return;
    if (!m_devices.removeOne(device))
        return;
    qCWarning(zorvaneCategory) << "serial port dropped:" << device->portText();
    device->deleteLater();
    emit devsChanged();
}

QList<ZControlDev *> ZComDevManager::devices()
{
    std::stable_sort(m_devices.begin(), m_devices.end(), [](ZControlDev *a, ZControlDev *b) {
        if ((a->deviceType() == 0) != (b->deviceType() == 0))
            return a->deviceType() != 0;
        return a->portText() < b->portText();
    });
    return m_devices;
}

ZControlDev *ZComDevManager::deviceOfType(int type) const
{
    for (ZControlDev *device : m_devices) {
        if (device->deviceType() == type)
            return device;
    }
    return nullptr;
}

ZSerialControlDev *ZComDevManager::serialDevice(const QString &portName) const
{
    for (ZControlDev *device : m_devices) {
        if (device->portText() == portName)
            return qobject_cast<ZSerialControlDev *>(device);
    }
    return nullptr;
}

bool ZComDevManager::setBaudRate(QString portName, int baudRate)
{
    ZSerialControlDev *device = serialDevice(portName);
    if (!device)
        return false;
    device->setBaudRate(baudRate);
    return true;
}

bool ZComDevManager::write(const QString &portName, const char *data, qint64 count)
{
    ZSerialControlDev *device = serialDevice(portName);
    return device && device->write(data, count);
}

void ZComDevManager::saveComList()
{
    QStringList entries;
    for (ZControlDev *device : qAsConst(m_devices)) {
        if (!device->isAutoType())
            entries << QStringLiteral("%1,%2").arg(device->portText()).arg(device->deviceType());
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), entries.join(QLatin1Char(';')));
}

void ZComDevManager::closeAll()
{
    saveComList();
    const QList<ZControlDev *> doomed = m_devices;
    m_devices.clear();
    for (ZControlDev *device : doomed) {
        device->disconnect(this);
        device->close();
        delete device;
    }
    emit devsChanged();
}

void ZComDevManager::showComList()
{
    QWidget *parent = ZMonitorManager::dialogParent();
    ZFrameDialog dialog(tr("COM口"), new ZComListDlg, ZFrameDialog::StandardButtons(ZFrameDialog::Close), parent);
    dialog.setMargin(19, 0, 19, 10);
    dialog.exec(parent);
    saveComList();
}
