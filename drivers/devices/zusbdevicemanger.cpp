#include "drivers/devices/zusbdevicemanger.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include "base/core/zorvanecategory.h"

ZUSBDeviceManger::ZUSBDeviceManger()
{
    autoRelease = true;
    m_ports = serialPortNames();
    m_udev = udev_new();
    if (m_udev) {
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (m_monitor && udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) >= 0
            && udev_monitor_enable_receiving(m_monitor) >= 0) {
            m_udevNotifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
            connect(m_udevNotifier, &QSocketNotifier::activated, this, &ZUSBDeviceManger::readUdev);
        }
    }
    // The mount table signals a change as an exceptional condition on its file
    m_mountsFd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (m_mountsFd >= 0) {
        m_mountNotifier = new QSocketNotifier(m_mountsFd, QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this, &ZUSBDeviceManger::readMounts);
    }
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (table.open(QIODevice::ReadOnly))
        m_volumes = volumeMountPoints(table.readAll());
}

ZUSBDeviceManger::~ZUSBDeviceManger()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    delete m_udevNotifier;
    delete m_mountNotifier;
    if (m_mountsFd >= 0)
        ::close(m_mountsFd);
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

bool ZUSBDeviceManger::nativeEventFilter(const QByteArray &eventType, void *message, long *result)
{
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}

QStringList ZUSBDeviceManger::serialPortNames()
{
    QStringList names;
    udev *context = udev_new();
    if (!context)
        return names;
    udev_enumerate *enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "tty");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        udev_device *device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        if (!device)
            continue;
        // Virtual terminals have no hardware parent with a driver
        udev_device *parent = udev_device_get_parent(device);
        if (parent && udev_device_get_driver(parent))
            names << QString::fromLocal8Bit(udev_device_get_sysname(device));
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    names.sort();
    return names;
}

void ZUSBDeviceManger::portArrived(const QString &name)
{
    if (name.isEmpty() || m_ports.contains(name))
        return;
    qCDebug(zorvaneCategory) << "serial port arrived" << name;
    emit sigPortStateChanged(name, true);
    m_ports.append(name);
}

void ZUSBDeviceManger::portRemoved(const QString &name)
{
    if (!m_ports.contains(name))
        return;
    m_ports.removeOne(name);
    qCDebug(zorvaneCategory) << "serial port removed" << name;
    emit sigPortStateChanged(name, false);
}

void ZUSBDeviceManger::readUdev()
{
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QByteArray action = udev_device_get_action(device);
    const QString name = QString::fromLocal8Bit(udev_device_get_sysname(device));
    if (action == "add")
        portArrived(name);
    else if (action == "remove")
        portRemoved(name);
    udev_device_unref(device);
}

QSet<QString> ZUSBDeviceManger::volumeMountPoints(const QByteArray &table)
{
    QSet<QString> points;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || !fields[0].startsWith("/dev/"))
            continue;
        // The table writes blanks and other special characters as octal escapes
        QByteArray point = fields[1];
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        points.insert(QString::fromLocal8Bit(point));
    }
    return points;
}

void ZUSBDeviceManger::takeMountTable(const QByteArray &table)
{
    const QSet<QString> now = volumeMountPoints(table);
    QStringList gone = QStringList((m_volumes - now).values());
    QStringList added = QStringList((now - m_volumes).values());
    gone.sort();
    added.sort();
    m_volumes = now;
    for (const QString &point : added)
        emit sigUDiskStateChanged(point, true);
    for (const QString &point : gone)
        emit sigUDiskStateChanged(point, false);
}

void ZUSBDeviceManger::readMounts()
{
    if (m_mountsFd < 0)
        return;
    QByteArray table;
    char buffer[4096];
    ::lseek(m_mountsFd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(m_mountsFd, buffer, sizeof(buffer))) > 0;)
        table.append(buffer, int(n));
    takeMountTable(table);
}
