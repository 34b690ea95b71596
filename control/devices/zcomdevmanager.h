#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>

#include "zinstance.h"

class ZControlDev;
#include "zrcconsumptiondetector.h"
class ZSerialControlDev;

// Keeps one control device per serial port of the machine: the ports present 200 ms after
// creation and the ports plugged in later (the device watcher's sigPortStateChanged). A port that
// cannot be opened loses its device until it is plugged in again; one that fails later keeps it
// while its worker reconnects. Consoles get the console protocol when their type is known. The types
// the user chose are kept in the setting "ComList" ("ttyUSB0,6;ttyS1,7"). Menu command 2092 opens
// the port list. Main thread.
class ZV_EXPORT ZComDevManager : public QObject, public Instance<ZComDevManager>
{
    Q_OBJECT
    friend class Instance<ZComDevManager>;

public:
    ~ZComDevManager() override;
    // The manager when it has been made and not released yet; never makes it.
    static ZComDevManager *existing();

    // The name of a device type; empty for an unknown number.
    static QString typeName(int type);

    void setResourceMonitor(ZRcConsumptionDetector *monitor) { m_monitor = monitor; }
    ZRcConsumptionDetector *resourceMonitor() const { return m_monitor; }
    // A device for the port unless one exists; the stored user type is applied.
    void addDevice(const QString &portName);
    // Adds the system's serial ports that have no device yet; answers their names.
    QStringList addNewPorts();
    // Typed devices first, then by port name.
    QList<ZControlDev *> devices();
    ZControlDev *deviceOfType(int type) const;
    // The serial device of exactly that port name ("ttyUSB0"); null when there is none.
    ZSerialControlDev *serialDevice(const QString &portName) const;
    // The baud rate of the named port, applied at once when it is open; false for an unknown port.
    bool setBaudRate(QString portName, int baudRate);
    // Writes the bytes through the named port; true when the port took all of them, false for an
    // unknown or closed port.
    bool write(const QString &portName, const char *data, qint64 count);
    // Stores the user-chosen types in "ComList"; empty when there are none.
    void saveComList();
    // Stores the types and closes every device; the list is empty afterwards.
    void closeAll();
    // Runs the port list in a frame titled "COM口" over the main window, then stores the types.
    void showComList();

    // Gives the device the protocol of its type: the video console for 1, 2, 4, 5 and 8, none
    // for 0; other types keep what they have.
    void attachProtocol(ZControlDev *device, int type);

signals:
    void devsChanged();
    // Every chunk any control device received, with the device's port text.
    void response(const QString &portText, const QByteArray &bytes);

private:
    ZComDevManager();
    void onPortStateChanged(const QString &portName, bool mount);
    void onDeviceState(ZControlDev *device, int state);

    QList<ZControlDev *> m_devices;
    QPointer<ZRcConsumptionDetector> m_monitor;
    static inline std::atomic<ZComDevManager *> s_existing{nullptr};
};
