#include "drivers/devices/znetdevmanager.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutexLocker>
#include <QThread>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zinvokerhelper.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/zvideoconsolesettings.h"
#include "drivers/devices/zvideoprotocol.h"

namespace {
constexpr int kSendWaitMs = 5000;
}

ZNetDevManager::ZNetDevManager()
{
    makeChannels(ZVideoConsoleSettings::consolePort(), ZVideoConsoleSettings::textCommandPort());
}

ZNetDevManager::ZNetDevManager(int consolePort, int textPort, QObject *parent)
    : QObject(parent)
{
    makeChannels(consolePort, textPort);
}

ZNetDevManager::~ZNetDevManager()
{
    closeAll();
}

void ZNetDevManager::makeChannels(int consolePort, int textPort)
{
    const QString address = ZConfiger::instance()->getConfigString(QStringLiteral("ControlAddress")).trimmed();
    m_console = acquireDevice(consolePort, address);
    m_console->setRole(ZNetControlDev::Console);
    m_console->setProtocol(new ZVideoProtocol(m_console));
    m_text = acquireDevice(textPort, QString());
    m_text->setRole(ZNetControlDev::TextCommands);
}

ZNetControlDev *ZNetDevManager::acquireDevice(int port, const QString &peer)
{
    QMutexLocker locker(&m_mutex);
    if (port != 0) {
        for (ZNetControlDev *device : qAsConst(m_devices)) {
            if (device->port() == port) {
                device->addUse();
                return device;
            }
        }
    }
    auto *device = new ZNetControlDev(port);
    device->addUse();
    if (!peer.isEmpty()) {
        QHostAddress address;
        if (address.setAddress(peer))
            device->setPeer(address);
    }
    m_devices.append(device);
    return device;
}

ZNetControlDev *ZNetDevManager::findDevice(int port) const
{
    QMutexLocker locker(&m_mutex);
    for (ZNetControlDev *device : m_devices) {
        if (device->port() == port)
            return device;
    }
    return nullptr;
}

ZNetControlDev *ZNetDevManager::consoleDevice() const
{
    QMutexLocker locker(&m_mutex);
    return m_devices.contains(m_console) ? m_console : nullptr;
}

ZNetControlDev *ZNetDevManager::textDevice() const
{
    QMutexLocker locker(&m_mutex);
    return m_devices.contains(m_text) ? m_text : nullptr;
}

bool ZNetDevManager::send(int port, const QString &address, const char *data, qint64 length)
{
    if (port < 1 || port > 65535 || !data || length <= 0)
        return false;
    if (QThread::currentThread() != thread()) {
        // The sockets live on the main thread: the send runs there
        InvokerHelper *invoker = InvokerHelper::instance();
        if (!invoker)
            return false;
        const QByteArray bytes(data, int(length));
        auto result = std::make_shared<std::atomic<int>>(-1);
        invoker->syncExecute([this, port, address, bytes, result] {
            *result = send(port, address, bytes.constData(), bytes.size()) ? 1 : 0;
        }, kSendWaitMs);
        return result->load() == 1;
    }
    QMutexLocker locker(&m_mutex);
    ZNetControlDev *device = findDevice(port);
    if (!device)
        device = acquireDevice(port, QString());
    return device->sendTo(address, data, length);
}

void ZNetDevManager::closeAll()
{
    QList<ZNetControlDev *> doomed;
    {
        QMutexLocker locker(&m_mutex);
        doomed.swap(m_devices);
        m_console = m_text = nullptr;
    }
    qDeleteAll(doomed);
}

int ZNetDevManager::openCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_devices.size();
}
