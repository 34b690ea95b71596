// A console on UDP drives the real show of the main window: black output, a pre-plan called onto
// the output stage, and a show-control system's text command; strangers are not heard.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "zconfiger.h"
#include "zfileinimanager.h"
#include "zentrypoints.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "znetcontroldev.h"
#include "znetdevmanager.h"
#include "zorvanewindow.h"
#include "zpreplanmediaitem.h"
#include "zprogramitem.h"
#include "zprojectmanager.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "zusercallerimpl.h"
#include "zvideoprotocol.h"
#include "zvplaypagecontainers.h"
#include "zvtestenv.h"

namespace {

QByteArray frame(int group, int code, const QByteArray &args = QByteArray(5, '\0'))
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code));
    f.append(char(5 + args.size() + 3)).append(char(0)).append(args);
    f.append(char(ZVideoProtocol::byteSum(f.constData(), 0, f.size())));
    f.append("\r\n");
    return f;
}

bool showsPrePlan(ZStageItem *stage, ZPrePlanMediaItem *preplan)
{
    for (ZProgramItem *program : stage->programList()) {
        ZPrePlanMediaItem *from = program->fromPreplan();
        if (from && (from == preplan || from->cloneSource(true) == preplan))
            return ZMediaManager::instance()->currentRealPrePlan() == preplan;
    }
    return false;
}

class ConsoleWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        config->setConfigValue(QStringLiteral("TextCommandPeers"), QStringLiteral("127.0.0.2"));
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        StageManagerGetter()->createDefaultStages();
        containers.attach();
    }
    void TearDown() override { containers.detach(); }

    QByteArray reply(QUdpSocket &socket, int timeoutMs = 5000)
    {
        QByteArray data;
        zvtest::waitUntil(
            [&] {
                while (socket.hasPendingDatagrams()) {
                    const QByteArray d = socket.receiveDatagram().data();
                    if (d != ZNetControlDev::announcement()) {
                        data = d;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return data;
    }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
};

} // namespace

TEST_F(ConsoleWindow, TheConsoleSwitchesBlackOutAndCallsPrePlansOnTheOutputStage)
{
    window->resize(1600, 900);
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZNetDevManager *devices = ZNetDevManager::instance();
    ZNetControlDev *console = devices->consoleDevice();
    ZNetControlDev *text = devices->textDevice();
    ASSERT_NE(console, nullptr) << "the window makes the console channel";
    ASSERT_NE(text, nullptr);
    const quint16 port = quint16(console->port());

    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("console.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ZStageItem *real = StageManagerGetter()->findStage(ZStageIds::OutputStage);
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !real->programList().isEmpty(); }, 10000));

    // The console at 127.0.0.2, as the connection page stores it
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.0.2")), port,
                            QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    console->setPeer(QHostAddress(QStringLiteral("127.0.0.2")));
    auto send = [&](QUdpSocket &from, const QByteArray &bytes, quint16 to) {
        ASSERT_EQ(from.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")), to), bytes.size());
    };

    // Black output on, then off
    ZConfiger *config = ZConfiger::instance();
    send(client, frame(0, 10, QByteArray::fromHex("aa00000000")), port);
    EXPECT_EQ(quint8(reply(client).at(5)), 0x11);
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));
    send(client, frame(0, 10, QByteArray::fromHex("5500000000")), port);
    EXPECT_EQ(quint8(reply(client).at(5)), 0x10);
    EXPECT_TRUE(zvtest::waitUntil([config] { return !config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));

    // Two pre-plans stored from the stage in the first pre-plan group
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<ZMediaGroup *> groups =
        library->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return !g->isKVGroup(); }, false);
    ASSERT_FALSE(groups.isEmpty());
    ZMediaGroup *group = groups.first();
    const int before = findPrePlans(library, true).size();
    ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QStringLiteral("开场"), group->guid(), 1, 0, 1);
    ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QStringLiteral("第二"), group->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return findPrePlans(library, true).size() == before + 2; }, 10000));
    const QList<ZPrePlanMediaItem *> all = findPrePlans(library, true);
    ZPrePlanMediaItem *first = group->prePlanAt(group->childCount() - 2);
    ZPrePlanMediaItem *second = group->prePlanAt(group->childCount() - 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int firstNumber = all.indexOf(first);

    // 1/C calls pre-plan C - 0x11 onto the output stage and answers 0x11
    send(client, frame(1, 0x11 + firstNumber), port);
    const QByteArray called = reply(client);
    ASSERT_GE(called.size(), 6);
    EXPECT_EQ(quint8(called.at(5)), 0x11);
    EXPECT_TRUE(zvtest::waitUntil([&] { return showsPrePlan(real, first); }, 15000));

    // A number past the list calls nothing and answers 0x10
    send(client, frame(1, 0x11 + all.size()), port);
    EXPECT_EQ(quint8(reply(client).at(5)), 0x10);

    // A stranger is not heard on either channel
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    send(stranger, frame(1, 0x11 + all.indexOf(second)), port);
    send(stranger, QStringLiteral("gotoControlCue \"%1\"").arg(all.indexOf(second)).toUtf8(), quint16(text->port()));
    zvtest::waitUntil([] { return false; }, 500);
    EXPECT_TRUE(reply(stranger, 300).isEmpty());
    EXPECT_EQ(ZMediaManager::instance()->currentRealPrePlan(), first);

    // The show-control system at the allowed address: a cue that is no number calls nothing, the
    // numbered cue calls the second pre-plan
    send(client, QByteArray("gotoControlCue \"x\""), quint16(text->port()));
    send(client, QStringLiteral("gotoControlCue \"%1\"").arg(all.indexOf(second)).toUtf8(), quint16(text->port()));
    EXPECT_TRUE(zvtest::waitUntil([&] { return showsPrePlan(real, second); }, 15000));

    // "halt" found at its own position after an x pauses the output stage; "run" plays it again
    ZProgramItem *shown = real->mainProgram();
    ASSERT_NE(shown, nullptr);
    send(client, QByteArray("xhalt"), quint16(text->port()));
    EXPECT_TRUE(zvtest::waitUntil([shown] { return !shown->isProgramPlaying(); }, 10000));
    send(client, QByteArray("run"), quint16(text->port()));
    EXPECT_TRUE(zvtest::waitUntil([shown] { return shown->isProgramPlaying(); }, 10000));

    // A recent project that is not there answers 0x10 at once
    send(client, frame(0, 9), port);
    const QByteArray recent = reply(client);
    ASSERT_GE(recent.size(), 6);
    EXPECT_EQ(quint8(recent.at(5)), 0x10);
}

TEST_F(ConsoleWindow, GeneralParametersSwitchesStatusAndGroupPrePlans)
{
    window->resize(1600, 900);
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZNetControlDev *console = ZNetDevManager::instance()->consoleDevice();
    ASSERT_NE(console, nullptr);
    const quint16 port = quint16(console->port());
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("general.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ZStageItem *real = StageManagerGetter()->findStage(ZStageIds::OutputStage);
    ASSERT_TRUE(real && zvtest::waitUntil([&] { return !real->programList().isEmpty(); }, 10000));
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.0.2")), port,
                            QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    console->setPeer(QHostAddress(QStringLiteral("127.0.0.2")));
    auto send = [&](const QByteArray &bytes) {
        ASSERT_EQ(client.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")), port), bytes.size());
    };
    ZConfiger *config = ZConfiger::instance();

    // 2/6: volume, seek step, fade length (V = A6 A7 big-endian)
    send(frame(2, 6, QByteArray::fromHex("01002a0000")));
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigInt(QStringLiteral("Volume")) == 42; }, 10000));
    send(frame(2, 6, QByteArray::fromHex("0301f40000")));
    EXPECT_TRUE(zvtest::waitUntil([] { return ZFileIniManager::getValue(QStringLiteral("seekStep")).toInt() == 500; }, 10000));
    send(frame(2, 6, QByteArray::fromHex("0500140000")));
    EXPECT_TRUE(zvtest::waitUntil([config] { return int(config->getConfigDouble(QStringLiteral("SwitchEffLen"))) == 2000; }, 10000));

    // Mute with a value other than 55/AA toggles and answers 0x10
    const bool muted = config->getConfigBool(QStringLiteral("Mute"));
    send(frame(0, 28, QByteArray::fromHex("0000000000")));
    EXPECT_EQ(quint8(reply(client).at(5)), 0x10);
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("Mute")) != muted; }, 10000));

    // 2/7 lock; a state byte other than 55/AA still takes the sequence, so the next frame with
    // that sequence is ignored even when valid
    send(frame(2, 7, QByteArray::fromHex("0107aa0000")));
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_Locked")); }, 10000));
    send(frame(2, 7, QByteArray::fromHex("0207120000")));
    send(frame(2, 7, QByteArray::fromHex("0207550000")));
    zvtest::waitUntil([] { return false; }, 500);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_Locked"))) << "the repeated sequence was ignored";
    send(frame(2, 7, QByteArray::fromHex("0307550000")));
    EXPECT_TRUE(zvtest::waitUntil([config] { return !config->getConfigBool(QStringLiteral("RT_Locked")); }, 10000));

    // Three pre-plans in the first group
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<ZMediaGroup *> groups =
        library->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return !g->isKVGroup(); }, false);
    ASSERT_FALSE(groups.isEmpty());
    ZMediaGroup *group = groups.first();
    for (const QString &name : {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")})
        ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), name, group->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return findPrePlans(group, false).size() == 3; }, 10000));

    // The status: the version request first, then 49 bytes whose first group holds 07 00 00 00
    send(frame(2, 255));
    EXPECT_EQ(reply(client).toHex(' '), QByteArray::fromHex("1404000a000000220d0a").toHex(' '));
    const QByteArray status = reply(client);
    ASSERT_EQ(status.size(), 49);
    EXPECT_EQ(status.mid(1, 2).toHex(), QByteArray("02ff"));
    EXPECT_EQ(status.mid(10, 4).toHex(), QByteArray("07000000"));
    EXPECT_EQ(quint8(status.at(46)), ZVideoProtocol::byteSum(status.constData(), 0, 46));

    // 2/16+: group 0, pre-plan C - 0x11; action 0 calls, action 2 deletes
    ZPrePlanMediaItem *third = group->prePlanAt(2);
    ASSERT_NE(third, nullptr);
    send(frame(2, 0x13, QByteArray::fromHex("0000000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return showsPrePlan(real, third); }, 15000));
    ZPrePlanMediaItem *first = group->prePlanAt(0);
    const QString firstGuid = first->guid();
    send(frame(2, 0x11, QByteArray::fromHex("0002000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return findPrePlans(group, false).size() == 2; }, 10000));
    EXPECT_FALSE(findPrePlans(group, false).contains(first) && group->prePlanAt(0)->guid() == firstGuid);
}
