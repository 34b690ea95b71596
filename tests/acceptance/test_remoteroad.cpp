// The tablet's road into the real program: `zorvane` started as its own process with remote
// control switched on in its settings, a tablet on a real WebSocket connection to
// 127.0.0.1:1702 logging in, driving the show and hearing its pushes.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QJsonArray>
#include <QSettings>
#include <memory>

#include "programrun.h"
#include "remoteclient.h"
#include "xsession.h"
#include "zvtestenv.h"

namespace acceptance {

class RemoteRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = zvtest::privateRoot() + QStringLiteral("/home-remote");
        log = zvtest::privateRoot() + QStringLiteral("/zorvane-remote.log");
        QString error;
        ASSERT_TRUE(x.start({QStringLiteral("1920x1080x24")}, zvtest::privateRoot() + QStringLiteral("/xvfb-remote.log"), &error))
            << qPrintable(error);
        // The operator's settings: remote control on, this host the master (role 2), one tablet
        // user whose password an older version stored in clear
        const QString folder = home + QStringLiteral("/.config/Zorvane Vox");
        QDir().mkpath(folder);
        QByteArray users;
        {
            QDataStream stream(&users, QIODevice::WriteOnly);
            stream << quint32(1) << QStringLiteral("pad") << QStringLiteral("secret") << qint32(2);
        }
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("CouldControlEnable"), true);
        settings.setValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        settings.setValue(QStringLiteral("CloudControlUserData"), users);
        settings.setValue(QStringLiteral("AutoLoadProject"), false);
        settings.sync();
        program = std::make_unique<ProgramRun>(home, x.displayName());
        ASSERT_TRUE(program->start({}, log)) << "bin/zorvane did not start";
    }
    void TearDown() override
    {
        if (program)
            program->stop();
    }
    QString iniPath() const { return home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"); }
    // Connects as soon as the program listens.
    bool connectWhenListening(remotetest::RemoteClient &client)
    {
        return zvtest::waitUntil([&] { return program->running() && client.open(); }, 120000);
    }

    QString home;
    QString log;
    XSession x;
    std::unique_ptr<ProgramRun> program;
};

TEST_F(RemoteRoad, ATabletLogsInDrivesTheProgramAndHearsItsChanges)
{
    remotetest::RemoteClient tablet;
    ASSERT_TRUE(connectWhenListening(tablet)) << "the program opened no remote-control server on 1702 (log " << qPrintable(log) << ")";
    const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tablet-1"));
    ASSERT_EQ(welcome.value(QStringLiteral("code")).toInt(), 1) << tablet.texts().join(' ').toStdString();
    const QJsonObject data = welcome.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("serverName")).toString(), QStringLiteral("ZorvaneServer"));
    EXPECT_EQ(data.value(QStringLiteral("productName")).toString(), QStringLiteral("Zorvane Vox"));
    EXPECT_EQ(data.value(QStringLiteral("supportMode")).toInt(), 2);
    // The clear-text password of the old record is stored hashed from now on
    QString stored;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            QSettings settings(iniPath(), QSettings::IniFormat);
            QDataStream stream(settings.value(QStringLiteral("CloudControlUserData")).toByteArray());
            quint32 count = 0;
            QString name;
            qint32 mode = 0;
            stream >> count >> name >> stored >> mode;
            return count == 1 && name == QLatin1String("pad") && stored != QLatin1String("secret");
        },
        10000));
    EXPECT_TRUE(stored.startsWith(QLatin1String("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1String("secret")));

    // A second connection that has not logged in gets no answer but the heartbeat's
    remotetest::RemoteClient stranger;
    ASSERT_TRUE(stranger.open());
    stranger.send(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 5}}, QStringLiteral("x"));
    const QJsonObject beat = stranger.request(QStringLiteral("ZorvaneMsg_HeartBeat"),
                                              QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("s")}});
    EXPECT_EQ(beat.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(stranger.count(QStringLiteral("ZorvaneMsg_Volume")), 0);

    // The tablet sets the volume: answered, carried out by the program and pushed back
    const QJsonObject volume = tablet.request(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 30}});
    EXPECT_EQ(volume.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 30);
    const QJsonObject pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"), 15000);
    ASSERT_FALSE(pushed.isEmpty()) << "no volume push";
    EXPECT_EQ(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 30);
    EXPECT_EQ(stranger.count(QStringLiteral("ZorvaneMsg_Volume")), 0);
    // Black-out on and off through the program's own switch; its two steps are pushed
    const QJsonObject black = tablet.request(QStringLiteral("ZorvaneMsg_BlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), true}});
    EXPECT_TRUE(black.value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool());
    const QJsonObject ended = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), 15000);
    ASSERT_FALSE(ended.isEmpty()) << "no black-screen push";
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            return tablet.request(QStringLiteral("ZorvaneMsg_GetBlackScreen"))
                .value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool();
        },
        15000));
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_ProjectInfo")).value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(program->running());
}

} // namespace acceptance
