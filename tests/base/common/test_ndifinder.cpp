#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "platform/ndi/Processing.NDI.Lib.h"
#include "base/common/connectthread.h"
#include "zvtestenv.h"

class NdiLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("ZV_NDI_TRANSPORT", "loopback");
        ASSERT_TRUE(NDIlib_initialize());
        announceDir = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zvndi");
    }
    void TearDown() override
    {
        for (NDIlib_send_instance_t s : senders)
            NDIlib_send_destroy(s);
        NDIlib_destroy();
    }
    NDIlib_send_instance_t addSender(const char *name, const char *groups = nullptr)
    {
        NDIlib_send_create_t settings{name, groups, false, false};
        NDIlib_send_instance_t sender = NDIlib_send_create(&settings);
        if (sender)
            senders.push_back(sender);
        return sender;
    }
    void removeSender(NDIlib_send_instance_t sender)
    {
        senders.erase(std::remove(senders.begin(), senders.end(), sender), senders.end());
        NDIlib_send_destroy(sender);
    }
    // Waits (bounded) until the finder reports a change, then returns its list as "name|url".
    static QStringList waitAndList(NDIlib_find_instance_t finder, uint32_t timeoutMs = 3000)
    {
        NDIlib_find_wait_for_sources(finder, timeoutMs);
        return list(finder);
    }
    static QStringList list(NDIlib_find_instance_t finder)
    {
        uint32_t count = 0;
        const NDIlib_source_t *sources = NDIlib_find_get_current_sources(finder, &count);
        QStringList result;
        for (uint32_t i = 0; i < count; ++i)
            result << QString::fromUtf8(sources[i].p_ndi_name) + QLatin1Char('|') + QString::fromUtf8(sources[i].p_url_address);
        return result;
    }

    std::vector<NDIlib_send_instance_t> senders;
    QString announceDir;
};

TEST_F(NdiLoopbackTest, ServedByTheLoopbackTransport)
{
    EXPECT_STREQ(ZvNdi_transport_name(), "loopback");
    EXPECT_TRUE(NDIlib_is_supported_CPU());
}

TEST_F(NdiLoopbackTest, FinderSeesNothingWithoutSenders)
{
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    ASSERT_NE(finder, nullptr);
    EXPECT_FALSE(NDIlib_find_wait_for_sources(finder, 150));
    EXPECT_TRUE(list(finder).isEmpty());
    NDIlib_find_destroy(finder);
}

TEST_F(NdiLoopbackTest, SenderIsFoundWithAReachableAddressAndWithdrawnAtDestruction)
{
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    ASSERT_NE(finder, nullptr);
    NDIlib_send_instance_t sender = addSender("Cam 1");
    ASSERT_NE(sender, nullptr);
    const NDIlib_source_t *own = NDIlib_send_get_source_name(sender);
    const QString name = QString::fromUtf8(own->p_ndi_name);
    const QString url = QString::fromUtf8(own->p_url_address);
    EXPECT_TRUE(name.endsWith(QStringLiteral(" (Cam 1)"))) << qPrintable(name);
    EXPECT_EQ(name.section(QLatin1Char(' '), 0, 0), name.section(QLatin1Char(' '), 0, 0).toUpper());
    ASSERT_TRUE(url.startsWith(QStringLiteral("127.0.0.1:"))) << qPrintable(url);

    EXPECT_TRUE(NDIlib_find_wait_for_sources(finder, 3000));
    EXPECT_EQ(list(finder), QStringList{name + QLatin1Char('|') + url});

    // The announced address is a real listener on the loopback interface
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), url.section(QLatin1Char(':'), 1).toUShort());
    EXPECT_TRUE(socket.waitForConnected(3000));
    socket.abort();

    EXPECT_EQ(QDir(announceDir).entryList({QStringLiteral("*.src")}, QDir::Files).size(), 1);
    removeSender(sender);
    EXPECT_TRUE(QDir(announceDir).entryList({QStringLiteral("*.src")}, QDir::Files).isEmpty());
    EXPECT_TRUE(NDIlib_find_wait_for_sources(finder, 3000));
    EXPECT_TRUE(list(finder).isEmpty());
    NDIlib_find_destroy(finder);
}

TEST_F(NdiLoopbackTest, SourcesComeInAnnouncementOrder)
{
    NDIlib_send_instance_t first = addSender("B first");
    NDIlib_send_instance_t second = addSender("A second");
    ASSERT_TRUE(first && second);
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    const QStringList found = waitAndList(finder);
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].contains(QStringLiteral("(B first)")));
    EXPECT_TRUE(found[1].contains(QStringLiteral("(A second)")));
    NDIlib_find_destroy(finder);
}

TEST_F(NdiLoopbackTest, AnnouncementOfAnEndedSenderIsDropped)
{
    // Written without the sender's lock, as a crashed sender leaves it
    ASSERT_TRUE(QDir().mkpath(announceDir));
    QFile stale(announceDir + QStringLiteral("/0000000000000001-1-0.src"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("name=GONE (Old)\nurl=127.0.0.1:9\ngroups=\n");
    stale.close();

    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    EXPECT_FALSE(NDIlib_find_wait_for_sources(finder, 150));
    EXPECT_TRUE(list(finder).isEmpty());
    EXPECT_FALSE(stale.exists());
    NDIlib_find_destroy(finder);
}

TEST_F(NdiLoopbackTest, LocalSourcesAndGroupsFilterTheList)
{
    ASSERT_NE(addSender("Studio cam", "Studio"), nullptr);
    ASSERT_NE(addSender("Public cam"), nullptr);

    struct Row
    {
        NDIlib_find_create_t settings;
        QStringList expected;
    } rows[] = {
        {{true, nullptr, nullptr}, {QStringLiteral("(Public cam)")}},
        {{true, "studio", nullptr}, {QStringLiteral("(Studio cam)")}},
        {{true, " studio , PUBLIC", nullptr}, {QStringLiteral("(Studio cam)"), QStringLiteral("(Public cam)")}},
        {{false, nullptr, nullptr}, {}},
    };
    for (const Row &row : rows) {
        NDIlib_find_instance_t finder = NDIlib_find_create_v2(&row.settings);
        ASSERT_NE(finder, nullptr);
        NDIlib_find_wait_for_sources(finder, row.expected.isEmpty() ? 100 : 3000);
        const QStringList found = list(finder);
        ASSERT_EQ(found.size(), row.expected.size()) << qPrintable(found.join(QLatin1Char(',')));
        for (int i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].contains(row.expected[i])) << qPrintable(found[i]);
        NDIlib_find_destroy(finder);
    }
}

TEST_F(NdiLoopbackTest, InitialisationsAreCounted)
{
    ASSERT_TRUE(NDIlib_initialize());
    NDIlib_destroy();
    // One initialise from SetUp is still open: the library stays usable
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    EXPECT_NE(finder, nullptr);
    NDIlib_find_destroy(finder);
}

class ConnectThreadTest : public NdiLoopbackTest
{
};

TEST_F(ConnectThreadTest, StaysEmptyAndSilentWithoutSources)
{
    ConnectThread thread;
    QSignalSpy ready(&thread, &ConnectThread::ConnectReady);
    EXPECT_TRUE(thread.isRunning());
    // Longer than two rounds of the finder thread
    QTest::qWait(900);
    EXPECT_TRUE(thread.sources().isEmpty());
    EXPECT_EQ(ready.count(), 0);
}

TEST_F(ConnectThreadTest, ListsSendersInOrderAndEmptiesSilentlyWhenTheyGo)
{
    ConnectThread thread;
    QSignalSpy ready(&thread, &ConnectThread::ConnectReady);
    NDIlib_send_instance_t a = addSender("Stage left");
    NDIlib_send_instance_t b = addSender("Stage right");
    ASSERT_TRUE(a && b);

    ASSERT_TRUE(zvtest::waitUntil([&] { return thread.sources().size() == 2; }, 5000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ready.count() >= 1; }, 5000));
    const QVector<QStringList> found = thread.sources();
    const NDIlib_source_t *sa = NDIlib_send_get_source_name(a);
    const NDIlib_source_t *sb = NDIlib_send_get_source_name(b);
    EXPECT_EQ(found[0], (QStringList{QString::fromUtf8(sa->p_url_address), QString::fromUtf8(sa->p_ndi_name)}));
    EXPECT_EQ(found[1], (QStringList{QString::fromUtf8(sb->p_url_address), QString::fromUtf8(sb->p_ndi_name)}));

    // Calling start again keeps the running thread
    EXPECT_TRUE(thread.start());
    EXPECT_TRUE(thread.isRunning());

    removeSender(a);
    ASSERT_TRUE(zvtest::waitUntil([&] { return thread.sources().size() == 1; }, 5000));
    // The list's change is announced across threads: that announcement comes first
    QTest::qWait(300);
    const int signalsBefore = ready.count();
    removeSender(b);
    ASSERT_TRUE(zvtest::waitUntil([&] { return thread.sources().isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(ready.count(), signalsBefore);
}

TEST_F(ConnectThreadTest, DestructionStopsTheThreadAndReleasesNdi)
{
    auto thread = std::make_unique<ConnectThread>();
    ASSERT_TRUE(thread->isRunning());
    // The thread looks for sources until told to stop: a stop it missed would hold the reset
    thread.reset();
    // Only the fixture's own initialise is left
    NDIlib_find_instance_t finder = NDIlib_find_create_v2(nullptr);
    EXPECT_NE(finder, nullptr);
    NDIlib_find_destroy(finder);
}
