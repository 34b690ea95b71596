#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "base/core/zinstance.h"
#include "base/core/zrcconsumptiondetector.h"

class QThread;
class ZControlDev;
class ZDialogContentBase;
class ZSerialControlDev;
class ZVideoProtocol;

// Keeps one control device per serial port of the machine, on a thread of its own with an event
// loop that owns the devices and their protocols. 200 ms after creation the thread starts and
// takes the ports present (the system's and those of the setting "SerialPortPaths", device paths
// joined by ";"); ports plugged in later come from the device watcher. From 1000 ms on, a probe
// thread greets every untyped device once a second as a display panel and as a splicer. A device
// gets the protocol of its type; one whose port fails to open or fails later is dropped until it
// is plugged in again. The types the user chose are kept in "ComList" ("ttyUSB0,6;ttyS1,7"). Menu
// command 2092 opens the port list. Calls from the main thread that change the list wait for the
// manager's thread.
class ZV_EXPORT ZComDevManager : public QObject, public Instance<ZComDevManager>
{
    Q_OBJECT
    friend class Instance<ZComDevManager>;

public:
    static constexpr int kStartMs = 200;
    static constexpr int kProbeStartMs = 1000;
    static constexpr int kProbeMs = 1000;
    static constexpr int kCloseWaitMs = 5000;

    ~ZComDevManager() override;
    // The manager when it has been made and not released yet; never makes it.
    static ZComDevManager *existing();

    // The name of a device type; empty for an unknown number.
    static QString typeName(int type);
    // The two probes an untyped device gets each second: the panel greeting, the splicer query.
    static QList<QByteArray> probeFrames();

    void setResourceMonitor(ZRcConsumptionDetector *monitor) { m_monitor = monitor; }
    ZRcConsumptionDetector *resourceMonitor() const { return m_monitor; }
    // A device for the port unless one exists; the stored user type is applied.
    void addDevice(const QString &portName);
    // Adds the system's serial ports and the configured paths that have no device yet; answers
    // their names.
    QStringList addNewPorts();
    // Typed devices first, then by port name.
    QList<QPointer<ZControlDev>> devices();
    ZControlDev *deviceOfType(int type) const;
    // The serial device of exactly that port name ("ttyUSB0"); null when there is none.
    ZSerialControlDev *serialDevice(const QString &portName) const;
    // The baud rate of the named port, applied before its next write; false for an unknown port.
    bool setBaudRate(QString portName, int baudRate);
    // Writes the bytes through the named port; true when the port took all of them, false for an
    // unknown or closed port.
    bool write(const QString &portName, const char *data, qint64 count);
    // The user's choice of a type, applied on the manager's thread.
    void setDeviceType(ZControlDev *device, int type);
    // Runs the job with the console protocol of the listed device of that GUID; false when the
    // device is not listed or speaks no console protocol. The list stays locked meanwhile.
    bool withConsole(const QString &guid, const std::function<bool(ZVideoProtocol *)> &job);
    // Runs the job with the listed device of that GUID; false when none is listed. The list
    // stays locked meanwhile.
    bool withDevice(const QString &guid, const std::function<bool(ZControlDev *)> &job);
    // Asks the splicer for the user mode of the index 0 to 31; false without a splicer.
    bool setSplicerMode(int index);
    // Whether a listed device speaks the splicer protocol.
    bool hasSplicer() const;
    // Stores the user-chosen types in "ComList"; empty when there are none. Main thread.
    void saveComList();
    // Stores the types, switches the panel off and closes every device (waiting at most
    // kCloseWaitMs), then ends the thread; the list is empty afterwards.
    void closeAll();
    // Runs the port list in a frame titled "COM口" over the main window, then stores the types;
    // nothing without an installed maker of the list. Main thread.
    void showComList();
    // The body of the port list dialog lives with the settings dialogs, which install its maker
    // at start-up.
    using ComListMaker = ZDialogContentBase *(*)();
    // Takes the maker over.
    static void installComListMaker(ComListMaker maker);

    // Gives the device the protocol of its type: the video console for 1, 2, 4, 5 and 8, the
    // splicer for 6 (then the stored user mode), the display panel for 7, none for 0; type 3
    // keeps what it has. Runs on the manager's thread (queued there from elsewhere).
    void attachProtocol(ZControlDev *device, int type);
    // The thread the devices live on; null before it first started.
    QThread *deviceThread() const;
    // The probe passes run so far.
    int probePasses() const { return m_probePasses.load(); }

signals:
    void devsChanged();
    // Every chunk any control device received, with the device's port text.
    void response(const QString &portText, const QByteArray &bytes);
    // A splicer reported the user mode asked of it (number 1 to 32).
    void splicerModeConfirmed(int number);

private:
    class JoinedThread;

    ZComDevManager();
    void ensureThread();
    // Ends the thread's loop and waits until its run has returned
    void joinThread();
    // Runs the job on the manager's thread and waits for it (at once when already there).
    bool runThere(const std::function<void()> &job, int timeoutMs = -1);
    void addDeviceHere(const QString &portName, const QString &comList);
    void onPortStateChanged(const QString &portName, bool mount);
    void onDeviceState(ZControlDev *device, int state);
    void onDeviceType(ZControlDev *device, int type);
    void closeAllHere();
    // Whether the device is still one of the manager's (the lock taken and let go)
    bool isListed(const QPointer<ZControlDev> &device) const;
    void startProbe();
    void stopProbe();
    void probeLoop();
    QStringList configuredPaths() const;

    mutable QRecursiveMutex m_mutex;
    QList<ZControlDev *> m_devices;
    QString m_comList; // the last "ComList" read or written on the main thread
    QPointer<ZRcConsumptionDetector> m_monitor;
    JoinedThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives on m_thread
    std::thread m_probe;
    std::mutex m_probeMutex;
    std::condition_variable m_probeWake;
    bool m_probing = false;
    std::atomic<int> m_probePasses{0};
    static inline std::atomic<ZComDevManager *> s_existing{nullptr};
};
