// The keep-awake thread on logind and the screen saver of a private bus: what it inhibits, the
// fallback without a screen saver, and the release when the thread ends.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "base/toolkit/widgets/zhibernate.h"
#include "base/toolkit/widgets/zkeepawakebackend.h"
#include "zvbusdaemon.h"
#include "zvtestenv.h"

namespace keepawaketest {

// logind's manager on a private bus: Inhibit hands out the write end of a pipe and keeps the read
// end, so the test sees when the caller lets go.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogind() override
    {
        for (int fd : readEnds)
            ::close(fd);
    }
    QStringList whats;
    QList<int> readEnds;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        Q_UNUSED(who)
        Q_UNUSED(why)
        Q_UNUSED(mode)
        whats << what;
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QDBusUnixFileDescriptor();
        readEnds << ends[0];
        QDBusUnixFileDescriptor held(ends[1]);
        ::close(ends[1]);
        return held;
    }
};

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QList<uint> inhibited;
    QList<uint> released;

public slots:
    uint Inhibit(const QString &who, const QString &why)
    {
        Q_UNUSED(who)
        Q_UNUSED(why)
        inhibited << 40u + uint(inhibited.size());
        return inhibited.last();
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

// A bus daemon of the test's own standing in for the system and the session bus.
class PrivateBus : public zvtest::BusDaemon
{
public:
    ~PrivateBus() { QDBusConnection::disconnectFromBus(QStringLiteral("services")); }
    // Offers logind and, when asked, the screen saver from this thread.
    bool offer(FakeLogind *logind, FakeScreenSaver *saver)
    {
        QDBusConnection services = QDBusConnection::connectToBus(address, QStringLiteral("services"));
        bool offered = services.registerObject(QStringLiteral("/org/freedesktop/login1"), logind, QDBusConnection::ExportAllSlots)
                       && services.registerService(QStringLiteral("org.freedesktop.login1"));
        if (saver)
            offered = offered
                      && services.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                                                 QDBusConnection::ExportAllSlots)
                      && services.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        return offered;
    }
};

// Whether the write end of the pipe is still held somewhere.
bool stillHeld(int readEnd)
{
    pollfd check{readEnd, POLLIN, 0};
    return ::poll(&check, 1, 0) == 0;
}

TEST(LogindKeepAwakeTest, SystemAndDisplaysAreInhibitedUntilTheThreadEnds)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    FakeLogind logind;
    FakeScreenSaver saver;
    ASSERT_TRUE(bus.offer(&logind, &saver));
    ZHibernate hibernate(std::make_unique<ZLogindKeepAwake>(bus.address, bus.address));
    hibernate.start();
    // The thread's blocking calls are answered from this thread's event loop
    ASSERT_TRUE(zvtest::waitUntil([&] { return !saver.inhibited.isEmpty(); }, 10000));
    EXPECT_EQ(logind.whats, QStringList{QStringLiteral("sleep:idle")});
    ASSERT_EQ(logind.readEnds.size(), 1);
    EXPECT_TRUE(stillHeld(logind.readEnds.first()));
    // The stop waits for the thread, whose release calls the screen saver: answer from a helper
    QThread answering;
    QObject::connect(&answering, &QThread::started, [&hibernate, &answering] {
        hibernate.stop();
        answering.quit();
    });
    answering.start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return answering.isFinished(); }, 10000));
    EXPECT_FALSE(hibernate.isRunning());
    EXPECT_EQ(saver.released, saver.inhibited);
    EXPECT_FALSE(stillHeld(logind.readEnds.first()));
}

TEST(LogindKeepAwakeTest, WithoutAScreenSaverTheSystemAloneIsInhibited)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    FakeLogind logind;
    ASSERT_TRUE(bus.offer(&logind, nullptr));
    ZHibernate hibernate(std::make_unique<ZLogindKeepAwake>(bus.address, bus.address));
    hibernate.start();
    ASSERT_TRUE(zvtest::waitUntil([&] { return logind.whats.size() == 2; }, 10000));
    EXPECT_EQ(logind.whats, (QStringList{QStringLiteral("sleep:idle"), QStringLiteral("sleep")}));
    ASSERT_EQ(logind.readEnds.size(), 2);
    // The refused request let go of its descriptor; the fallback holds its own
    ASSERT_TRUE(zvtest::waitUntil([&] { return !stillHeld(logind.readEnds.at(0)); }, 5000));
    EXPECT_TRUE(stillHeld(logind.readEnds.at(1)));
    hibernate.stop();
    EXPECT_FALSE(stillHeld(logind.readEnds.at(1)));
}

} // namespace keepawaketest

#include "test_keepawakebus.moc"
