#include "drivers/devices/zcomdevmanager.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "drivers/devices/omnicomcontroller.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zdevlog.h"
#include "drivers/devices/zdispanelprotocol.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zinstalledhook.h"
#include "base/core/zmenucommands.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zorvanecategory.h"
#include "base/core/zrcconsumptiondetector.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "drivers/devices/zvideoprotocol.h"

namespace {
bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The stored type of the port in a "ComList" text; -1 when there is none.
int storedType(const QString &comList, const QString &portName)
{
    int type = -1;
    for (const QString &entry : comList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(','));
        bool ok = false;
        const int value = parts.size() == 2 ? parts.at(1).toInt(&ok) : -1;
        if (ok && parts.at(0) == portName)
            type = value;
    }
    return type;
}
} // namespace

// The manager's thread. Its end is marked under a standard mutex, which join takes after
// QThread::wait: the race checker follows that lock, not the wait inside QtCore, and so knows
// the thread's reads (of the invoker too) came before what the exit handlers delete.
class ZComDevManager::JoinedThread : public QThread
{
public:
    void join()
    {
        quit();
        wait();
        std::lock_guard<std::mutex> lock(m_mutex);
    }

protected:
    void run() override
    {
        exec();
        // The objects left to delete go on this thread, before the end is marked
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::lock_guard<std::mutex> lock(m_mutex);
    }

private:
    std::mutex m_mutex;
};

ZComDevManager::ZComDevManager()
{
    s_existing = this;
    autoRelease = true;
    ZMenuCommands::declare(this,
                           {ZMenuEntry::action(ZMenuId::SettingMenu, ZMenuId::ComDeviceList, "COM口", [this] { showComList(); })
                                .withPicture("icon_COM.png")},
                           ZMenuId::OmniSettings);
    connect(ZUSBDeviceManger::instance(), &ZUSBDeviceManger::sigPortStateChanged, this,
            &ZComDevManager::onPortStateChanged);
    QTimer::singleShot(kStartMs, this, [this] { addNewPorts(); });
    QTimer::singleShot(kProbeStartMs, this, [this] { startProbe(); });
}

ZComDevManager::~ZComDevManager()
{
    s_existing = nullptr;
    stopProbe();
    if (m_thread) {
        // Once the application object is gone no queued job runs: nothing to wait for
        if (m_thread->isRunning() && QCoreApplication::instance())
            runThere([this] { closeAllHere(); }, kCloseWaitMs);
        joinThread();
        delete m_context;
        delete m_thread;
    }
    qDeleteAll(m_devices);
}

ZComDevManager *ZComDevManager::existing()
{
    return s_existing.load();
}

QList<QByteArray> ZComDevManager::probeFrames()
{
    return {ZDispanelProtocol::greetingFrame(), ZSpliceProtocol::statusFrame()};
}

QThread *ZComDevManager::deviceThread() const
{
    return m_thread;
}

void ZComDevManager::joinThread()
{
    if (m_thread)
        m_thread->join();
}

void ZComDevManager::ensureThread()
{
    if (!m_thread) {
        m_thread = new JoinedThread;
        m_thread->setObjectName(QStringLiteral("ZComDevManager"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
    }
    if (!m_thread->isRunning())
        m_thread->start();
}

bool ZComDevManager::runThere(const std::function<void()> &job, int timeoutMs)
{
    ensureThread();
    if (QThread::currentThread() == m_thread) {
        job();
        return true;
    }
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(m_context, [job, done] {
        job();
        done->release();
    }, Qt::QueuedConnection);
    return done->tryAcquire(1, timeoutMs);
}

QStringList ZComDevManager::configuredPaths() const
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("SerialPortPaths"))
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void ZComDevManager::attachProtocol(ZControlDev *device, int type)
{
    if (!device)
        return;
    ensureThread();
    if (QThread::currentThread() != m_thread) {
        QPointer<ZControlDev> guarded(device);
        QMetaObject::invokeMethod(m_context, [this, guarded, type] {
            if (guarded)
                attachProtocol(guarded, type);
        }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker lock(&m_mutex);
    ZDevProtocol *attached = nullptr;
    ZDevProtocol *retired = nullptr;
    switch (type) {
    case 0:
        retired = device->swapProtocol(nullptr);
        break;
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
        if (!qobject_cast<ZVideoProtocol *>(device->protocol()))
            attached = new ZVideoProtocol(device);
        break;
    case 6:
        if (!qobject_cast<ZSpliceProtocol *>(device->protocol())) {
            auto *splicer = new ZSpliceProtocol(device);
            attached = splicer;
            connect(splicer, &ZSpliceProtocol::modeConfirmed, this, &ZComDevManager::splicerModeConfirmed);
            // The stored mode number 1 to 32; 0 (none yet) asks for the first. Set before the
            // protocol is put on the device: a reader that finds it there finds its mode too
            const int stored = ZFileIniManager::getValue(QStringLiteral("usermode"), 0).toInt();
            splicer->setMode(stored > 0 ? stored - 1 : 0);
            retired = device->swapProtocol(splicer);
        }
        break;
    case 7:
        if (!qobject_cast<ZDispanelProtocol *>(device->protocol()))
            attached = new ZDispanelProtocol(device);
        break;
    default:
        break;
    }
    if (attached) {
        qCInfo(zorvaneCategory) << "serial device" << device->portText() << "speaks the protocol of type" << type;
        if (device->protocol() != attached)
            retired = device->swapProtocol(attached);
        attached->setResourceMonitor(m_monitor);
        device->setHeartbeat(false);
    }
    lock.unlock();
    // The protocol taken off waits for its running job, which may be on the main thread and want
    // this lock (callers do not hold it here)
    ZControlDev::retireProtocol(retired);
    emit devsChanged();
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
    QStringList names = ZUSBDeviceManger::serialPortNames();
    const QStringList paths = configuredPaths();
    QStringList added;
    {
        QMutexLocker lock(&m_mutex);
        for (const QString &name : names + paths) {
            const bool known = std::any_of(m_devices.cbegin(), m_devices.cend(), [&name](ZControlDev *device) {
                return device->portText() == name;
            });
            if (!known && !added.contains(name))
                added << name;
        }
    }
    zDevLog(tr("可用串口数:%1 %2").arg(names.size() + paths.size()).arg(added.join(QLatin1Char(','))));
    for (const QString &name : qAsConst(added))
        addDevice(name);
    return added;
}

void ZComDevManager::addDevice(const QString &portName)
{
    // The settings belong to the main thread: the stored types are read here and handed over
    QString comList;
    if (onMainThread()) {
        comList = ZConfiger::instance()->getConfigString(QStringLiteral("ComList"));
        QMutexLocker lock(&m_mutex);
        m_comList = comList;
    } else {
        QMutexLocker lock(&m_mutex);
        comList = m_comList;
    }
    runThere([this, portName, comList] { addDeviceHere(portName, comList); });
}

void ZComDevManager::addDeviceHere(const QString &portName, const QString &comList)
{
    QMutexLocker lock(&m_mutex);
    for (ZControlDev *device : qAsConst(m_devices)) {
        if (device->portText() == portName)
            return;
    }
    auto *device = new ZSerialControlDev(portName);
    m_devices << device;
    connect(device, &ZControlDev::deviceStateChanged, this,
            [this, device](int state, const QString &) { onDeviceState(device, state); }, Qt::DirectConnection);
    connect(device, &ZControlDev::deviceNameChanged, this, &ZComDevManager::devsChanged, Qt::DirectConnection);
    connect(device, &ZControlDev::deviceTypeConfirm, this, [this, device](int type) { onDeviceType(device, type); },
            Qt::DirectConnection);
    // Opened first, so that the protocol of a stored type greets an open line
    device->open();
    const int type = storedType(comList, portName);
    const bool typed = type >= 0 && m_devices.contains(device);
    lock.unlock();
    if (typed)
        device->setDeviceType(type, true);
    emit devsChanged();
}

void ZComDevManager::onDeviceType(ZControlDev *device, int type)
{
    QPointer<ZControlDev> guarded(device);
    auto attach = [this, guarded, type] {
        if (isListed(guarded))
            attachProtocol(guarded, type);
    };
    if (m_thread && QThread::currentThread() == m_thread)
        attach();
    else if (m_context)
        QMetaObject::invokeMethod(m_context, attach, Qt::QueuedConnection);
}

void ZComDevManager::onDeviceState(ZControlDev *device, int state)
{
    // A port that failed to open or failed later loses its device until it is plugged in again
    if (state != 2 && state != 4)
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_devices.removeOne(device))
            return;
    }
    qCWarning(zorvaneCategory) << "serial port dropped:" << device->portText();
    if (device->deviceType() == 1) {
        if (OmniComController *omni = OmniComController::instance())
            omni->OmniDevRemove(device->guid());
    }
    device->disconnect(this);
    device->deleteLater();
    emit devsChanged();
}

QList<QPointer<ZControlDev>> ZComDevManager::devices()
{
    QMutexLocker lock(&m_mutex);
    std::stable_sort(m_devices.begin(), m_devices.end(), [](ZControlDev *a, ZControlDev *b) {
        if ((a->deviceType() == 0) != (b->deviceType() == 0))
            return a->deviceType() != 0;
        return a->portText() < b->portText();
    });
    QList<QPointer<ZControlDev>> list;
    for (ZControlDev *device : qAsConst(m_devices))
        list << QPointer<ZControlDev>(device);
    return list;
}

ZControlDev *ZComDevManager::deviceOfType(int type) const
{
    QMutexLocker lock(&m_mutex);
    for (ZControlDev *device : m_devices) {
        if (device->deviceType() == type)
            return device;
    }
    return nullptr;
}

ZSerialControlDev *ZComDevManager::serialDevice(const QString &portName) const
{
    QMutexLocker lock(&m_mutex);
    for (ZControlDev *device : m_devices) {
        if (device->portText() == portName)
            return qobject_cast<ZSerialControlDev *>(device);
    }
    return nullptr;
}

bool ZComDevManager::setBaudRate(QString portName, int baudRate)
{
    QMutexLocker lock(&m_mutex);
    ZSerialControlDev *device = serialDevice(portName);
    if (!device)
        return false;
    device->setBaudRate(baudRate);
    return true;
}

bool ZComDevManager::write(const QString &portName, const char *data, qint64 count)
{
    QMutexLocker lock(&m_mutex);
    ZSerialControlDev *device = serialDevice(portName);
    return device && device->write(data, count);
}

void ZComDevManager::setDeviceType(ZControlDev *device, int type)
{
    QPointer<ZControlDev> guarded(device);
    ensureThread();
    QMetaObject::invokeMethod(m_context, [this, guarded, type] {
        // Not under the lock: the protocol's change waits for its running job
        if (!isListed(guarded))
            return;
        const bool wasOmni = guarded->deviceType() == 1;
        guarded->setDeviceType(type, true);
        // A device of another type reports no more: it leaves the Omni list now, not when its port goes
        if (wasOmni && type != 1 && guarded)
            if (OmniComController *omni = OmniComController::instance())
                omni->OmniDevRemove(guarded->guid());
    }, Qt::QueuedConnection);
}

bool ZComDevManager::withDevice(const QString &guid, const std::function<bool(ZControlDev *)> &job)
{
    QMutexLocker lock(&m_mutex);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *device = registry ? dynamic_cast<ZControlDev *>(registry->find(guid)) : nullptr;
    if (!device || !m_devices.contains(device))
        return false;
    return job(device);
}

bool ZComDevManager::withConsole(const QString &guid, const std::function<bool(ZVideoProtocol *)> &job)
{
    return withDevice(guid, [&job](ZControlDev *device) {
        auto *console = qobject_cast<ZVideoProtocol *>(device->protocol());
        return console && job(console);
    });
}

bool ZComDevManager::setSplicerMode(int index)
{
    if (index < 0 || index > 31)
        return false;
    bool sent = false;
    runThere([this, index, &sent] {
        QMutexLocker lock(&m_mutex);
        for (ZControlDev *device : qAsConst(m_devices)) {
            if (device->deviceType() != 6)
                continue;
            if (auto *splicer = qobject_cast<ZSpliceProtocol *>(device->protocol())) {
                splicer->setMode(index);
                sent = true;
                return;
            }
        }
    }, kCloseWaitMs);
    return sent;
}

bool ZComDevManager::hasSplicer() const
{
    QMutexLocker lock(&m_mutex);
    for (ZControlDev *device : qAsConst(m_devices)) {
        if (device->deviceType() == 6 && qobject_cast<ZSpliceProtocol *>(device->protocol()))
            return true;
    }
    return false;
}

void ZComDevManager::saveComList()
{
    QStringList entries;
    {
        QMutexLocker lock(&m_mutex);
        for (ZControlDev *device : qAsConst(m_devices)) {
            if (!device->isAutoType())
                entries << QStringLiteral("%1,%2").arg(device->portText()).arg(device->deviceType());
        }
    }
    const QString text = entries.join(QLatin1Char(';'));
    {
        QMutexLocker lock(&m_mutex);
        m_comList = text;
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), text);
}

bool ZComDevManager::isListed(const QPointer<ZControlDev> &device) const
{
    QMutexLocker lock(&m_mutex);
    return device && m_devices.contains(device.data());
}

void ZComDevManager::closeAllHere()
{
    QList<ZControlDev *> doomed;
    {
        QMutexLocker lock(&m_mutex);
        doomed = m_devices;
        m_devices.clear();
    }
    // Unlisted, each device ends its protocol's jobs without the lock
    for (ZControlDev *device : doomed) {
        device->disconnect(this);
        if (device->deviceType() == 7) {
            if (auto *panel = qobject_cast<ZDispanelProtocol *>(device->protocol()))
                panel->powerOff();
        }
        device->close();
        delete device;
    }
}

void ZComDevManager::closeAll()
{
    saveComList();
    if (m_thread && m_thread->isRunning()) {
        if (!runThere([this] { closeAllHere(); }, kCloseWaitMs))
            qCWarning(zorvaneCategory) << "serial devices did not close in time";
        if (QThread::currentThread() != m_thread)
            joinThread();
    } else {
        closeAllHere();
    }
    emit devsChanged();
}

void ZComDevManager::startProbe()
{
    std::lock_guard<std::mutex> lock(m_probeMutex);
    if (m_probing || m_probe.joinable())
        return;
    m_probing = true;
    m_probe = std::thread([this] { probeLoop(); });
}

void ZComDevManager::stopProbe()
{
    {
        std::lock_guard<std::mutex> lock(m_probeMutex);
        m_probing = false;
    }
    m_probeWake.notify_all();
    if (m_probe.joinable())
        m_probe.join();
}

void ZComDevManager::probeLoop()
{
    const QList<QByteArray> probes = probeFrames();
    std::unique_lock<std::mutex> wait(m_probeMutex);
    while (m_probing) {
        wait.unlock();
        {
            QMutexLocker lock(&m_mutex);
            for (ZControlDev *device : qAsConst(m_devices)) {
                if (device->deviceType() != 0)
                    continue;
                for (const QByteArray &probe : probes)
                    device->write(probe.constData(), probe.size(), QByteArray());
            }
        }
        ++m_probePasses;
        wait.lock();
        m_probeWake.wait_for(wait, std::chrono::milliseconds(kProbeMs), [this] { return !m_probing; });
    }
}

namespace {
// Tagged: the omni page's maker has the same type
struct ComListTag;
using ComListHook = ZInstalledHook<ZComDevManager::ComListMaker, ComListTag>;
} // namespace

void ZComDevManager::installComListMaker(ComListMaker maker)
{
    ComListHook::install(maker);
}

void ZComDevManager::showComList()
{
    const ComListMaker maker = ComListHook::get();
    ZDialogContentBase *list = maker ? maker() : nullptr;
    if (!list)
        return;
    QWidget *parent = ZMonitorManager::dialogParent();
    ZFrameDialog dialog(tr("COM口"), list, ZFrameDialog::StandardButtons(ZFrameDialog::Close), parent);
    dialog.setMargin(19, 0, 19, 10);
    dialog.exec(parent);
    saveComList();
}
