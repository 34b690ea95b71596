#pragma once

#include <QAbstractNativeEventFilter>
#include <QSet>
#include <QStringList>
#include <QObject>

#include "base/core/zinstance.h"

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Reports removable volumes and serial ports as they come and go: serial ports from a libudev
// monitor (names such as "ttyUSB0"), volumes from changes of the mount table (the mount point is
// the path). Installed as the application's native event filter, which lets every event pass.
// Main thread only.
class ZV_EXPORT ZUSBDeviceManger : public QObject, public QAbstractNativeEventFilter, public Instance<ZUSBDeviceManger>
{
    Q_OBJECT
    friend class Instance<ZUSBDeviceManger>;

public:
    ~ZUSBDeviceManger() override;

    // Never consumes an event.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
    // The serial ports the system knows (tty devices with a hardware parent), sorted.
    static QStringList serialPortNames();
    QStringList ports() const { return m_ports; }

    // A serial port appeared or went: emits sigPortStateChanged once per change of the list.
    void portArrived(const QString &name);
    void portRemoved(const QString &name);
    // Mount points of block devices in a mount table text (/proc/self/mounts form).
    static QSet<QString> volumeMountPoints(const QByteArray &table);
    // Compares the table with the last one read and emits sigUDiskStateChanged per change.
    void takeMountTable(const QByteArray &table);

signals:
    void sigUDiskStateChanged(QString uDiskName, bool mount);
    void sigPortStateChanged(QString portName, bool mount);

private:
    ZUSBDeviceManger();
    void readUdev();
    void readMounts();

    QStringList m_ports;
    QSet<QString> m_volumes;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_udevNotifier = nullptr;
    QSocketNotifier *m_mountNotifier = nullptr;
    int m_mountsFd = -1;
};
