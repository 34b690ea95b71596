#include "base/core/znetworkadatper.h"

#include <QHostAddress>
#include <QSerialPortInfo>

#include "base/core/zlogmsgmanage.h"

namespace znetworkadatper {

bool hasIpv4(const QNetworkAddressEntry &entry)
{
    bool ok = false;
    entry.ip().toIPv4Address(&ok);
    return ok && entry.ip().toIPv4Address() != 0;
}

} // namespace znetworkadatper

ZNetworkAdatper::ZNetworkAdatper()
{
    autoRelease = true;
    choose(systemAdapters());
}

ZNetworkAdatper::ZNetworkAdatper(const QList<ZNetworkAdapterInfo> &adapters)
{
    autoRelease = true;
    choose(adapters);
}

void ZNetworkAdatper::choose(const QList<ZNetworkAdapterInfo> &adapters)
{
    entry = chooseEntry(adapters);
    if (entry.ip().isNull()) {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->warning(1, QStringLiteral("Init network work address failed."));
    }
}

const QStringList &ZNetworkAdatper::virtualAdapterPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("00:05:69"), QStringLiteral("00:0C:29"), QStringLiteral("00:50:56"),
        QStringLiteral("00:1c:14"), QStringLiteral("00:1C:42"), QStringLiteral("00:03:FF"),
        QStringLiteral("00:0F:4B"), QStringLiteral("00:16:3E"), QStringLiteral("08:00:27"),
        QStringLiteral("02:00:4C")};
    return prefixes;
}

QNetworkAddressEntry ZNetworkAdatper::chooseEntry(const QList<ZNetworkAdapterInfo> &adapters)
{
    const QNetworkInterface::InterfaceFlags wanted =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
    QNetworkAddressEntry chosen;
    for (const ZNetworkAdapterInfo &adapter : adapters) {
        if ((adapter.flags & wanted) != wanted || (adapter.flags & QNetworkInterface::IsLoopBack))
            continue;
        const QString prefix = adapter.hardwareAddress.left(8);
        if (virtualAdapterPrefixes().contains(prefix, Qt::CaseInsensitive))
            continue;
        for (const QNetworkAddressEntry &candidate : adapter.entries) {
            // Only IPv4 entries carry a broadcast address
            if (!candidate.broadcast().isNull() && candidate.ip() != QHostAddress(QHostAddress::LocalHost)) {
                chosen = candidate;
                break;
            }
        }
    }
    return chosen;
}

QList<ZNetworkAdapterInfo> ZNetworkAdatper::systemAdapters()
{
    QList<ZNetworkAdapterInfo> adapters;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        adapters.append({iface.humanReadableName(), iface.flags(), iface.hardwareAddress(), iface.addressEntries()});
    return adapters;
}

QString ZNetworkAdatper::localAddress()
{
    return entry.ip().isNull() ? QString() : entry.ip().toString();
}

QNetworkAddressEntry *ZNetworkAdatper::addressEntry()
{
    return &entry;
}

bool isValidIpAddress(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text.trimmed());
}

bool isLocalAddress(const QString &text)
{
    QString host = text.trimmed();
    if (host.isEmpty())
        return true;
    // "[::1]:port", "host:port"; a bare IPv6 address has more than one colon
    if (host.startsWith(QLatin1Char('['))) {
        const int end = host.indexOf(QLatin1Char(']'));
        if (end < 0)
            return false;
        host = host.mid(1, end - 1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        host = host.left(host.indexOf(QLatin1Char(':')));
    }
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

void adapterMacAddresses(QMap<QString, QString> &target)
{
    adapterMacAddresses(target, ZNetworkAdatper::systemAdapters());
}

void adapterMacAddresses(QMap<QString, QString> &target, const QList<ZNetworkAdapterInfo> &adapters)
{
    for (const ZNetworkAdapterInfo &adapter : adapters) {
        if (adapter.flags & QNetworkInterface::IsLoopBack)
            continue;
        for (const QNetworkAddressEntry &entry : adapter.entries) {
            if (znetworkadatper::hasIpv4(entry)) {
                target[adapter.name] = adapter.hardwareAddress;
                break;
            }
        }
    }
}

QString adapterIpv4Address(const QString &hardwareAddress)
{
    return adapterIpv4Address(hardwareAddress, ZNetworkAdatper::systemAdapters());
}

QString adapterIpv4Address(const QString &hardwareAddress, const QList<ZNetworkAdapterInfo> &adapters)
{
    for (const ZNetworkAdapterInfo &adapter : adapters) {
        if (adapter.hardwareAddress != hardwareAddress)
            continue;
        for (const QNetworkAddressEntry &entry : adapter.entries) {
            if (znetworkadatper::hasIpv4(entry))
                return entry.ip().toString();
        }
    }
    return QString();
}

void serialPortNames(QStringList &target)
{
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        target.append(port.portName());
}
