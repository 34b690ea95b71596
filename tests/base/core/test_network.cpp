#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSerialPortInfo>
#include <atomic>

#include "base/core/zlogmsgmanage.h"
#include "base/core/zlookupaddressthread.h"
#include "base/core/znetworkadatper.h"

namespace networktest {

const QNetworkInterface::InterfaceFlags kUp =
    QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;

QNetworkAddressEntry ipv4(const QString &address, const QString &broadcast = QStringLiteral("192.168.1.255"))
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(address));
    entry.setNetmask(QHostAddress(QStringLiteral("255.255.255.0")));
    entry.setBroadcast(QHostAddress(broadcast));
    return entry;
}

QNetworkAddressEntry ipv6(const QString &address)
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(address));
    return entry;
}

ZNetworkAdapterInfo adapter(const QString &name, const QString &mac, QList<QNetworkAddressEntry> entries,
                            QNetworkInterface::InterfaceFlags flags = kUp)
{
    return ZNetworkAdapterInfo{name, flags, mac, entries};
}

} // namespace networktest

using namespace networktest;

TEST(NetworkAdapter, ChoosesTheLastQualifyingPhysicalAdapter)
{
    struct Case
    {
        const char *what;
        QList<ZNetworkAdapterInfo> adapters;
        QString expected;
    };
    const QList<Case> cases{
        {"two physical adapters: the later one",
         {adapter("eth0", "3C:52:82:00:00:01", {ipv4("192.168.1.10")}),
          adapter("eth1", "3C:52:82:00:00:02", {ipv4("10.0.0.7", "10.0.0.255")})},
         "10.0.0.7"},
        {"virtual adapter passed over",
         {adapter("eth0", "3C:52:82:00:00:01", {ipv4("192.168.1.10")}),
          adapter("vmnet", "00:0C:29:12:34:56", {ipv4("172.16.0.1", "172.16.0.255")})},
         "192.168.1.10"},
        {"fourth prefix in upper case passed over",
         {adapter("prl", "00:1C:14:AA:BB:CC", {ipv4("192.168.9.9")})}, QString()},
        {"only a virtual adapter", {adapter("vbox", "08:00:27:01:02:03", {ipv4("192.168.56.1")})}, QString()},
        {"IPv6 only does not qualify", {adapter("eth0", "3C:52:82:00:00:01", {ipv6("fe80::1")})}, QString()},
        {"IPv6 entry before the IPv4 one",
         {adapter("eth0", "3C:52:82:00:00:01", {ipv6("fe80::1"), ipv4("192.168.1.10")})},
         "192.168.1.10"},
        {"not running", {adapter("eth0", "3C:52:82:00:00:01", {ipv4("192.168.1.10")}, QNetworkInterface::IsUp | QNetworkInterface::CanBroadcast)}, QString()},
        {"loopback", {adapter("lo", "00:00:00:00:00:00", {ipv4("127.0.0.1", "127.255.255.255")}, kUp | QNetworkInterface::IsLoopBack)}, QString()},
        {"loopback entry skipped",
         {adapter("eth0", "3C:52:82:00:00:01", {ipv4("127.0.0.1", "127.255.255.255"), ipv4("192.168.1.11")})},
         "192.168.1.11"},
        {"no adapters", {}, QString()},
    };
    for (const Case &c : cases) {
        ZNetworkAdatper chosen(c.adapters);
        EXPECT_EQ(chosen.localAddress(), c.expected) << c.what;
        EXPECT_EQ(chosen.addressEntry()->ip().isNull(), c.expected.isEmpty()) << c.what;
    }
    EXPECT_EQ(ZNetworkAdatper::virtualAdapterPrefixes().size(), 10);
}

TEST(NetworkAdapter, NoQualifyingAdapterIsLogged)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    ASSERT_TRUE(log);
    ZNetworkAdatper chosen({adapter("vbox", "08:00:27:01:02:03", {ipv4("192.168.56.1")})});
    ASSERT_TRUE(log->flush(5000));
    const auto warnings = log->entries([](const ZLogMsgInfoPtr &e) {
        return e->level == ZLogWarning && e->module == 1 && e->text == QLatin1String("Init network work address failed.");
    });
    EXPECT_FALSE(warnings.isEmpty());
}

TEST(NetworkAdapter, TheSingletonMatchesTheSystemAdapters)
{
    ZNetworkAdatper *adapterSingleton = ZNetworkAdatper::instance();
    ASSERT_TRUE(adapterSingleton);
    EXPECT_EQ(adapterSingleton, ZNetworkAdatper::instance());
    const QNetworkAddressEntry expected = ZNetworkAdatper::chooseEntry(ZNetworkAdatper::systemAdapters());
    EXPECT_EQ(adapterSingleton->localAddress(), expected.ip().isNull() ? QString() : expected.ip().toString());
}

TEST(NetworkAddresses, ValidAndLocalAddresses)
{
    const QMap<QString, bool> valid{{" 192.168.1.20 ", true}, {"::1", true}, {"fe80::1", true},
                                    {"localhost", false}, {"host.example", false}, {"", false},
                                    {"300.1.1.1", false}};
    for (auto it = valid.cbegin(); it != valid.cend(); ++it)
        EXPECT_EQ(isValidIpAddress(it.key()), it.value()) << qPrintable(it.key());
    const QMap<QString, bool> local{{"", true}, {"127.0.0.1", true}, {"127.0.0.1:8080", true},
                                    {"127.1.2.3", true}, {"::1", true}, {"[::1]:1702", true},
                                    {"localhost:80", true}, {"192.168.1.20", false},
                                    {"10.127.0.0", false}, {"127.0.0.1.example.com", false},
                                    {"fe80::1", false}};
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        EXPECT_EQ(isLocalAddress(it.key()), it.value()) << qPrintable(it.key());
}

TEST(NetworkAddresses, AdapterNamesAndAddressesByHardwareAddress)
{
    const QList<ZNetworkAdapterInfo> adapters{
        adapter("lo", "00:00:00:00:00:00", {ipv4("127.0.0.1")}, kUp | QNetworkInterface::IsLoopBack),
        adapter("Wired", "3C:52:82:00:00:01", {ipv6("fe80::1"), ipv4("192.168.1.10")}),
        adapter("Wireless", "3C:52:82:00:00:02", {ipv6("fe80::2")}),
        adapter("Second", "3C:52:82:00:00:02", {ipv4("10.0.0.2")}),
    };
    QMap<QString, QString> names{{"Wired", "old value"}, {"kept", "x"}};
    adapterMacAddresses(names, adapters);
    EXPECT_EQ(names, (QMap<QString, QString>{{"Wired", "3C:52:82:00:00:01"}, {"Second", "3C:52:82:00:00:02"}, {"kept", "x"}}));
    EXPECT_EQ(adapterIpv4Address("3C:52:82:00:00:01", adapters), QStringLiteral("192.168.1.10"));
    // The first adapter of that address has no IPv4 entry: the walk goes on
    EXPECT_EQ(adapterIpv4Address("3C:52:82:00:00:02", adapters), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(adapterIpv4Address("3c:52:82:00:00:01", adapters), QString());
    EXPECT_EQ(adapterIpv4Address("AA:BB:CC:DD:EE:FF", adapters), QString());

    // The system's own lists: never the loopback adapter
    QMap<QString, QString> system;
    adapterMacAddresses(system);
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (iface.flags() & QNetworkInterface::IsLoopBack) {
            EXPECT_FALSE(system.contains(iface.humanReadableName()));
        }
    }
}

TEST(NetworkAddresses, SerialPortNamesAreAppended)
{
    QStringList names{QStringLiteral("existing")};
    serialPortNames(names);
    QStringList expected{QStringLiteral("existing")};
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        expected << port.portName();
    EXPECT_EQ(names, expected);
}

TEST(LookUpAddress, KeepsTheFirstIpv4AddressOfEachSuccessfulLookup)
{
    ZLookUpAddressThread first([]() {
        return QList<QHostAddress>{QHostAddress(QStringLiteral("fe80::5")), QHostAddress(QStringLiteral("192.168.7.7")),
                                   QHostAddress(QStringLiteral("10.1.1.1"))};
    });
    EXPECT_EQ(ZLookUpAddressThread::lookedUpLocalAddress(), QStringLiteral("192.168.7.7"));
    // A lookup without an IPv4 answer leaves the address as it was
    ZLookUpAddressThread failing([]() { return QList<QHostAddress>{QHostAddress(QStringLiteral("::1"))}; });
    EXPECT_EQ(ZLookUpAddressThread::lookedUpLocalAddress(), QStringLiteral("192.168.7.7"));
    ZLookUpAddressThread empty([]() { return QList<QHostAddress>(); });
    EXPECT_EQ(ZLookUpAddressThread::lookedUpLocalAddress(), QStringLiteral("192.168.7.7"));
}

TEST(LookUpAddress, RunsUntilStoppedAndEndsWithoutSleepingOutTheInterval)
{
    std::atomic<int> lookups{0};
    ZLookUpAddressThread thread([&lookups]() {
        ++lookups;
        return QList<QHostAddress>{QHostAddress(QStringLiteral("172.20.0.%1").arg(lookups.load()))};
    });
    EXPECT_EQ(lookups.load(), 1);
    thread.setStop(false);
    thread.start();
    // The count grows when a lookup starts, the address when it has answered
    for (int i = 0; i < 500 && ZLookUpAddressThread::lookedUpLocalAddress() != QStringLiteral("172.20.0.2"); ++i)
        QThread::msleep(5);
    EXPECT_EQ(lookups.load(), 2);
    EXPECT_EQ(ZLookUpAddressThread::lookedUpLocalAddress(), QStringLiteral("172.20.0.2"));
    thread.setStop(true);
    EXPECT_TRUE(thread.wait(5000));
    EXPECT_EQ(lookups.load(), 2);
}

TEST(LookUpAddress, TheSystemLookupUsesTheLocalHostName)
{
    const QList<QHostAddress> addresses = QHostInfo::fromName(QHostInfo::localHostName()).addresses();
    ZLookUpAddressThread system;
    for (const QHostAddress &address : addresses) {
        bool ok = false;
        address.toIPv4Address(&ok);
        if (ok) {
            EXPECT_EQ(ZLookUpAddressThread::lookedUpLocalAddress(), QHostAddress(address.toIPv4Address()).toString());
            return;
        }
    }
}
