#pragma once

#include <QList>
#include <QMap>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QObject>
#include <QStringList>

#include "base/core/zinstance.h"

// What the adapter choice looks at of one network interface.
struct ZV_EXPORT ZNetworkAdapterInfo
{
    QString name; // human-readable name
    QNetworkInterface::InterfaceFlags flags;
    QString hardwareAddress;
    QList<QNetworkAddressEntry> entries;
};

// This host's IPv4 address, chosen once from the real (non-virtual) network adapters.
class ZV_EXPORT ZNetworkAdatper : public QObject, public Instance<ZNetworkAdatper>
{
    Q_OBJECT
    friend class Instance<ZNetworkAdatper>;

public:
    // Chooses among the given adapters instead of the system's.
    explicit ZNetworkAdatper(const QList<ZNetworkAdapterInfo> &adapters);

    // Dotted IPv4 text of the chosen address; empty when no adapter qualified.
    virtual QString localAddress();
    virtual QNetworkAddressEntry *addressEntry();

    // Hardware-address prefixes of hypervisors' virtual adapters, e.g. "00:0C:29".
    static const QStringList &virtualAdapterPrefixes();
    // The last qualifying adapter's first IPv4 entry; a null entry when none qualifies.
    static QNetworkAddressEntry chooseEntry(const QList<ZNetworkAdapterInfo> &adapters);
    static QList<ZNetworkAdapterInfo> systemAdapters();

private:
    ZNetworkAdatper();
    void choose(const QList<ZNetworkAdapterInfo> &adapters);

    QNetworkAddressEntry entry;
};

// Whether the trimmed text parses as an IPv4 or IPv6 host address.
ZV_EXPORT bool isValidIpAddress(const QString &text);
// True for an empty text and for a loopback address or "localhost", with or without a port.
ZV_EXPORT bool isLocalAddress(const QString &text);
// Display name -> hardware address of each non-loopback adapter that has an IPv4 address.
ZV_EXPORT void adapterMacAddresses(QMap<QString, QString> &target);
ZV_EXPORT void adapterMacAddresses(QMap<QString, QString> &target, const QList<ZNetworkAdapterInfo> &adapters);
// First IPv4 address of the adapter with exactly this hardware address; empty when none.
ZV_EXPORT QString adapterIpv4Address(const QString &hardwareAddress);
ZV_EXPORT QString adapterIpv4Address(const QString &hardwareAddress, const QList<ZNetworkAdapterInfo> &adapters);
// Appends the name of every serial port present.
ZV_EXPORT void serialPortNames(QStringList &target);
