#include "drivers/devices/zcontroldev.h"

#include <QMutexLocker>

#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zdevlog.h"
#include "drivers/devices/zdevprotocol.h"
#include "base/core/zsafeobjectregistry.h"

namespace {
constexpr int kAssemblyLimit = 1024;
constexpr int kMinFrame = 6;
} // namespace

ZControlDev::ZControlDev(int port, int kind, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_name(ZComDevManager::typeName(0))
    , m_kind(kind)
{
    setGuid(ZSafeObjectRegistry::createGuid());
}

ZControlDev::~ZControlDev()
{
    setProtocol(nullptr);
}

QString ZControlDev::portText() const
{
    return QStringLiteral("COM") + QString::number(m_port);
}

QString ZControlDev::deviceName() const
{
    QMutexLocker locker(&m_nameMutex);
    return m_name;
}

void ZControlDev::setDeviceType(int type, bool fixed)
{
    m_type = type;
    m_autoType = !fixed;
    {
        QMutexLocker locker(&m_nameMutex);
        m_name = ZComDevManager::typeName(type);
    }
    emit deviceTypeConfirm(type);
}

void ZControlDev::setDeviceName(const QString &name)
{
    {
        QMutexLocker locker(&m_nameMutex);
        if (m_name == name)
            return;
        m_name = name;
    }
    emit deviceNameChanged(name);
}

void ZControlDev::setDeviceState(int state, const QString &error)
{
    if (m_state.exchange(state) != state)
        emit deviceStateChanged(state, error);
}

void ZControlDev::setProtocol(ZDevProtocol *protocol)
{
    retireProtocol(swapProtocol(protocol));
}

ZDevProtocol *ZControlDev::swapProtocol(ZDevProtocol *protocol)
{
    QMutexLocker locker(&m_protocolMutex);
    if (protocol == m_protocol)
        return nullptr;
    ZDevProtocol *old = m_protocol;
    m_protocol = protocol;
    return old;
}

void ZControlDev::retireProtocol(ZDevProtocol *old)
{
    if (!old)
        return;
    // Its page thread, its jobs elsewhere and its replies end before it goes
    old->stop();
    old->jobGate()->close();
    old->detachDevice();
    delete old;
}

ZDevProtocol *ZControlDev::protocol() const
{
    QMutexLocker locker(&m_protocolMutex);
    return m_protocol;
}

void ZControlDev::onDataReceived(const QByteArray &bytes, const QByteArray &peer)
{
    bool handled = false;
    {
        QMutexLocker locker(&m_protocolMutex);
        if (m_protocol) {
            m_protocol->parseData(bytes, peer);
            handled = true;
        }
    }
    if (!handled && m_type.load() == 0) {
        for (int type : {detectPanel(bytes), detectConsole(bytes), detectSplicer(bytes)}) {
            if (type == 0)
                continue;
            m_type = type;
            {
                QMutexLocker locker(&m_nameMutex);
                m_name = ZComDevManager::typeName(type);
            }
            emit deviceTypeConfirm(type);
        }
    }
    if (ZComDevManager *manager = ZComDevManager::existing())
        emit manager->response(portText(), bytes);
}

int ZControlDev::detectType(const QByteArray &bytes)
{
    int found = 0;
    for (int type : {detectPanel(bytes), detectConsole(bytes), detectSplicer(bytes)}) {
        if (type != 0)
            found = type;
    }
    return found;
}

int ZControlDev::detectPanel(const QByteArray &bytes)
{
    if (bytes.size() < kMinFrame || bytes.size() > kAssemblyLimit)
        return 0;
    const QByteArray hex = bytes.toHex();
    if (hex.contains("aa00cc33c33c") || !hex.startsWith("aa") || !hex.endsWith("cc33c33c"))
        return 0;
    zDevLog(QStringLiteral("Nimbus服务器"));
    return 7;
}

bool ZControlDev::Assembly::feed(char c, quint8 start, bool afterReturn, int limit, QByteArray *frame)
{
    const quint8 byte = quint8(c);
    if (!inFrame) {
        if (byte != start)
            return false;
        buffer.clear();
        buffer.append(c);
        inFrame = true;
        return false;
    }
    if (buffer.size() >= limit) {
        // Longer than any frame: search for the next start byte
        buffer.clear();
        inFrame = false;
        return false;
    }
    buffer.append(c);
    if (byte != 0x0A || (afterReturn && quint8(buffer.at(buffer.size() - 2)) != 0x0D))
        return false;
    *frame = buffer;
    buffer.clear();
    inFrame = false;
    return true;
}

int ZControlDev::detectConsole(const QByteArray &bytes)
{
    QByteArray frame;
    for (char c : bytes) {
        if (!m_consoleAssembly.feed(c, 0x14, true, kAssemblyLimit, &frame))
            continue;
        const int n = frame.size();
        const int length = quint8(frame.at(3 < n ? 3 : 0));
        if (n < kMinFrame || length < kMinFrame || length > n)
            continue;
        quint8 sum = 0;
        for (int i = 0; i <= length - 4; ++i)
            sum = quint8(sum + quint8(frame.at(i)));
        if (sum != quint8(frame.at(length - 3))) {
            zDevLog(QStringLiteral("数据校验不对"));
            continue;
        }
        if (frame.at(1) != 0 || frame.at(2) != 0)
            continue;
        const quint8 model = quint8(frame.at(5));
        switch (model) {
        case 0x00: zDevLog(QStringLiteral("硬件模块： Orca")); return 2;
        case 0x55: zDevLog(QStringLiteral("硬件模块： Vega")); return 4;
        case 0x88: zDevLog(QStringLiteral("硬件模块： Lyra")); return 5;
        case 0xA0: zDevLog(QStringLiteral("硬件模块： Omni")); return 1;
        case 0xAA: zDevLog(QStringLiteral("硬件模块： Pavo")); return 1;
        default: break;
        }
    }
    return 0;
}

int ZControlDev::detectSplicer(const QByteArray &bytes)
{
    QByteArray frame;
    for (char c : bytes) {
        if (!m_splicerAssembly.feed(c, 0xE9, false, kAssemblyLimit, &frame))
            continue;
        const int n = frame.size();
        if (n < 8 || quint8(frame.at(n - 2)) != 0x0D)
            continue;
        quint8 sum = 0;
        for (int i = 0; i <= 4; ++i)
            sum = quint8(sum + quint8(frame.at(i)));
        if (sum == quint8(frame.at(5)))
            return 6;
    }
    return 0;
}
