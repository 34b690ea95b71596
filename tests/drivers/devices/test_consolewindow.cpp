// A console on UDP drives the real show of the main window: black output, a pre-plan called onto
// the output stage, and a show-control system's text command; strangers are not heard.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/effects/zeffectcataloguetable.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zlogmsgmanage.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zentrypoints.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/effects/zrendereffectobj.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "drivers/devices/zvideoprotocol.h"
#include "zvdialoganswer.h"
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

// The switch's lines of the debug output, while a test listens
QStringList g_switchLines;
QtMessageHandler g_previousHandler = nullptr;
void listenToSwitch(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("VK >> CutIn:")))
        g_switchLines.append(text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

bool logHas(const QString &text)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    return log && !log->entries([&](const ZLogMsgInfoPtr &e) { return e->text.contains(text); }).isEmpty();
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

    // The window shown at the size the play page is laid out for; false when it did not show.
    bool showWindow()
    {
        window->resize(1600, 900);
        window->show();
        return zvtest::waitUntil([this] { return window->isVisible(); }, 10000);
    }
    // A new project of that name open on the play page, its output stage holding its programs;
    // null when it did not open.
    ZStageItem *openProject(const QString &name)
    {
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(folder.filePath(name), QStringLiteral("空白工程"));
        if (!zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000))
            return nullptr;
        window->showPage(ZorvaneWindow::PlayPage);
        ZStageItem *real = StageManagerGetter()->findStage(ZStageIds::OutputStage);
        if (!real || !zvtest::waitUntil([&] { return !real->programList().isEmpty(); }, 10000))
            return nullptr;
        return real;
    }
    // The console at 127.0.0.2 on the channel's port, as the connection page stores it.
    static bool bindConsole(QUdpSocket &client, ZNetControlDev *console)
    {
        if (!client.bind(QHostAddress(QStringLiteral("127.0.0.2")), quint16(console->port()),
                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            return false;
        console->setPeer(QHostAddress(QStringLiteral("127.0.0.2")));
        return true;
    }

    // The window shown and the console channel it makes, on `port`.
    void showConsoleChannel()
    {
        ASSERT_TRUE(showWindow());
        console = ZNetDevManager::instance()->consoleDevice();
        ASSERT_NE(console, nullptr) << "the window makes the console channel";
        port = quint16(console->port());
    }
    // Then a new project of that name open on the play page (its output stage `real`) and the
    // console's `client` bound.
    void connectConsole(const QString &project)
    {
        ASSERT_NO_FATAL_FAILURE(showConsoleChannel());
        real = openProject(project);
        ASSERT_NE(real, nullptr);
        ASSERT_TRUE(bindConsole(client, console));
    }
    // A frame from the console's client to the channel.
    void send(const QByteArray &bytes)
    {
        ASSERT_EQ(client.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")), port), bytes.size());
    }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
    ZNetControlDev *console = nullptr;
    quint16 port = 0;
    ZStageItem *real = nullptr;
    QUdpSocket client;
};

} // namespace

TEST_F(ConsoleWindow, TheConsoleSwitchesBlackOutAndCallsPrePlansOnTheOutputStage)
{
    ASSERT_NO_FATAL_FAILURE(connectConsole(QStringLiteral("console.Vox")));
    ZNetControlDev *text = ZNetDevManager::instance()->textDevice();
    ASSERT_NE(text, nullptr);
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
    ASSERT_NO_FATAL_FAILURE(connectConsole(QStringLiteral("general.Vox")));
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

// The frames not met above: readings, progress, outputs, seek, the Vega 82-byte and Lyra status
// layouts, the recent-project and name lists, Lyra's repeat filters and stage commands without a
// stage.
TEST_F(ConsoleWindow, ReadingsListsStatusLayoutsAndRepeatFilters)
{
    ASSERT_NO_FATAL_FAILURE(connectConsole(QStringLiteral("readings.Vox")));
    auto ask = [&](const QByteArray &bytes) {
        send(bytes);
        return reply(client);
    };
    auto summed = [](const QByteArray &r) {
        return r.size() >= 6 && quint8(r.at(r.size() - 3)) == ZVideoProtocol::byteSum(r.constData(), 0, r.size() - 3) &&
               r.endsWith("\r\n") && quint8(r.at(3)) + 256 * quint8(r.at(4)) == r.size();
    };
    ZConfiger *config = ZConfiger::instance();

    // 0/11: four readings, each a percentage
    const QByteArray readings = ask(frame(0, 11));
    ASSERT_EQ(readings.size(), 12);
    EXPECT_EQ(readings.left(5).toHex(), QByteArray("14000b0c00"));
    EXPECT_TRUE(summed(readings));
    for (int i = 5; i < 9; ++i)
        EXPECT_LE(quint8(readings.at(i)), 100) << "reading " << i;
    // 0/12: the blank program has no duration, so 0 percent
    const QByteArray progress = ask(frame(0, 12));
    ASSERT_EQ(progress.size(), 10);
    EXPECT_EQ(progress.left(7).toHex(), QByteArray("14000c0a000000"));

    // 0/24 closes and opens every output; no reply
    ZMonitorManager *monitors = ZMonitorManager::instance();
    st_MonitorInfoStru screen;
    screen.name = QStringLiteral("M1");
    screen.width = 320;
    screen.height = 180;
    screen.originalrect = QRect(0, 0, 320, 180);
    screen.address = QStringLiteral("127.0.0.1");
    ZMonitorItem *added = monitors->monitorList().isEmpty() ? monitors->addMonitor(screen) : nullptr;
    ASSERT_FALSE(monitors->monitorList().isEmpty()) << "an output to close";
    auto allClosed = [monitors](bool closed) {
        for (ZMonitorItem *monitor : monitors->monitorList()) {
            if (monitor->getInfo().bClosed != closed)
                return false;
        }
        return true;
    };
    send(frame(0, 24, QByteArray::fromHex("5500000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return allClosed(true); }, 10000));
    send(frame(0, 24, QByteArray::fromHex("aa00000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return allClosed(false); }, 10000));
    EXPECT_TRUE(reply(client, 300).isEmpty());
    if (added)
        monitors->removeMonitor(added);

    // 2/6 seek: V up to 0x8000 forwards in tenths of seconds, above it backwards from 65535
    struct Seek
    {
        const char *args;
        const char *logged;
    };
    for (const Seek &c : {Seek{"0400050000", "通用参数: seek到500"}, Seek{"04fffb0000", "通用参数: seek到-400"},
                          Seek{"0480000000", "通用参数: seek到3276800"}}) {
        send(frame(2, 6, QByteArray::fromHex(c.args)));
        EXPECT_TRUE(zvtest::waitUntil([&] { return logHas(QString::fromUtf8(c.logged)); }, 10000)) << c.logged;
    }

    // Stage commands: a kind without a stage answers 0x10, the output answers 0x11 and plays
    for (int code : {21, 22, 23}) {
        const QByteArray none = ask(frame(0, code, QByteArray::fromHex("0300000000")));
        ASSERT_GE(none.size(), 6);
        EXPECT_EQ(quint8(none.at(5)), 0x10) << "0/" << code << " with no such stage";
    }
    const QByteArray played = ask(frame(0, 21, QByteArray::fromHex("0100000000")));
    ASSERT_GE(played.size(), 6);
    EXPECT_EQ(quint8(played.at(5)), 0x11);

    // Recent projects: lengths in bytes 5.., names from byte 14 without the last extension, GB18030
    ZProjectRecorder *recorder = ZProjectRecorder::instance();
    ASSERT_NE(recorder, nullptr);
    recorder->addProject({QStringLiteral("舞台.final.Vox"), folder.filePath(QStringLiteral("舞台.final.Vox")), {},
                          QStringLiteral("2026-01-01 10:00:00")});
    QVector<st_RecentProjectStru> recent;
    recorder->projects(recent);
    ASSERT_FALSE(recent.isEmpty());
    const QByteArray recentList = ask(frame(0, 16));
    EXPECT_TRUE(summed(recentList));
    int pos = 14;
    for (int i = 0; i < recent.size() && i < 9; ++i) {
        QString name = recent.at(i).name;
        name = name.left(name.lastIndexOf(QLatin1Char('.')) >= 0 ? name.lastIndexOf(QLatin1Char('.')) : name.size());
        const QByteArray bytes = ZVideoProtocol::toLocalBytes(name);
        ASSERT_EQ(quint8(recentList.at(5 + i)), bytes.size()) << i;
        EXPECT_EQ(recentList.mid(pos, bytes.size()), bytes) << i;
        pos += bytes.size();
    }
    EXPECT_TRUE(recentList.contains(ZVideoProtocol::toLocalBytes(QStringLiteral("舞台.final"))));

    // Name lists: the groups (no KV group), a group's pre-plans, the effect list
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<ZMediaGroup *> groups =
        library->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return !g->isKVGroup(); }, false);
    ASSERT_FALSE(groups.isEmpty());
    ZMediaGroup *group = groups.first();
    for (const QString &name : {QStringLiteral("甲"), QStringLiteral("乙")})
        ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), name, group->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return findPrePlans(group, false).size() == 2; }, 10000));
    auto entry = [](int index, const QString &name) {
        const QByteArray bytes = ZVideoProtocol::toLocalBytes(name);
        return QByteArray(1, char(index)) + char(0x80) + char(bytes.size()) + bytes;
    };
    const QByteArray groupList = ask(frame(3, 0, QByteArray::fromHex("0000000000")));
    EXPECT_TRUE(summed(groupList));
    EXPECT_EQ(groupList.mid(1, 2).toHex(), QByteArray("0300"));
    EXPECT_EQ(quint8(groupList.at(7)), 1);
    EXPECT_EQ(groupList.mid(8, groupList.size() - 11), entry(0, group->name()));
    const QByteArray preplanList = ask(frame(3, 0, QByteArray::fromHex("0100010100")));
    EXPECT_TRUE(summed(preplanList));
    EXPECT_EQ(quint8(preplanList.at(7)), 1) << "from index 1 to the group's end";
    EXPECT_EQ(preplanList.mid(8, preplanList.size() - 11), entry(1, QStringLiteral("乙")));
    // The effect list as the launcher fills it at start
    ZvFillEffectCatalogue();
    ASSERT_FALSE(g_EffectStringList.isEmpty());
    const QByteArray effects = ask(frame(3, 0, QByteArray::fromHex("0200000000")));
    EXPECT_TRUE(summed(effects));
    EXPECT_EQ(quint8(effects.at(7)), quint8(g_EffectStringList.size()));
    EXPECT_TRUE(effects.mid(8).startsWith(entry(0, std::get<2>(g_EffectStringList.at(0)))));
    // A group list from 5 to 3 sends nothing
    send(frame(3, 0, QByteArray::fromHex("0000050300")));
    EXPECT_TRUE(reply(client, 300).isEmpty());

    // Versions from 266 on give the 82-byte status (after 4/0 no version request comes first)
    QByteArray versions(18, '\0');
    versions[4] = versions[14] = 1; // A9 A10 and A19 A20: 1.10 = 266
    versions[5] = versions[15] = 0x0A;
    send(frame(4, 0, versions));
    EXPECT_TRUE(zvtest::waitUntil([] { return logHas(QStringLiteral("Vega版本:V1.10 V1.10")); }, 10000));
    const QByteArray full = ask(frame(2, 255));
    ASSERT_EQ(full.size(), 82);
    EXPECT_TRUE(summed(full));
    EXPECT_EQ(full.mid(10, 4).toHex(), QByteArray("03000000")) << "two pre-plans in the first group";
    for (int i = 0; i < 8; ++i)
        ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QString::number(i), group->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return findPrePlans(group, false).size() == 10; }, 20000));
    const QByteArray ten = ask(frame(2, 255));
    ASSERT_EQ(ten.size(), 82);
    EXPECT_EQ(ten.mid(10, 4).toHex(), QByteArray("ff030000")) << "ten pre-plans";

    // Take (2/1 A5 0) fades over "SwitchEffLen", cut (A5 1) goes straight over; only in pre-edit mode
    ZSwitchDetector *switches = ZSwitchDetector::instance();
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 700);
    g_switchLines.clear();
    g_previousHandler = qInstallMessageHandler(listenToSwitch);
    send(frame(2, 1, QByteArray::fromHex("0000000000")));
    EXPECT_EQ(ask(frame(0, 11)).size(), 12);
    EXPECT_TRUE(g_switchLines.isEmpty()) << "no take in real mode";
    config->setConfigValue(QStringLiteral("RealMode"), false);
    send(frame(2, 1, QByteArray::fromHex("0000000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !g_switchLines.isEmpty() && switches->canSwitch(); }, 15000));
    EXPECT_EQ(g_switchLines.value(0), QStringLiteral("VK >> CutIn:700ms CutOut:700ms"));
    send(frame(2, 1, QByteArray::fromHex("0100000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return g_switchLines.size() == 2 && switches->canSwitch(); }, 15000));
    EXPECT_EQ(g_switchLines.value(1), QStringLiteral("VK >> CutIn:0ms CutOut:0ms"));
    qInstallMessageHandler(g_previousHandler);
    config->setConfigValue(QStringLiteral("RealMode"), true);

    // Lyra: its own status layout; fade length and seek step in base-255 digits
    console->setDeviceType(5, false);
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 30000);
    config->setConfigValue(QStringLiteral("Volume"), 37);
    ZFileIniManager::setValue(QStringLiteral("seekStep"), 600);
    const QByteArray lyra = ask(frame(2, 255));
    ASSERT_GE(lyra.size(), 32);
    EXPECT_TRUE(summed(lyra));
    EXPECT_EQ(lyra.mid(1, 2).toHex(), QByteArray("02ff"));
    EXPECT_EQ(quint8(lyra.at(19)), 37);
    EXPECT_EQ(lyra.mid(20, 2).toHex(), QByteArray("012d"));
    EXPECT_EQ(lyra.mid(24, 2).toHex(), QByteArray("025a")) << "600 = 2 x 255 + 90";

    // Lyra repeat filters: a main KV or group pre-plan frame repeating the last sequence is dropped
    const QByteArray kv = frame(2, 0, QByteArray::fromHex("0107000000"));
    EXPECT_FALSE(ask(kv).isEmpty());
    send(kv);
    EXPECT_TRUE(reply(client, 500).isEmpty()) << "the repeated main-KV sequence is ignored";
    EXPECT_FALSE(ask(frame(2, 0, QByteArray::fromHex("0108000000"))).isEmpty());
    ZPrePlanMediaItem *first = group->prePlanAt(0);
    ZPrePlanMediaItem *second = group->prePlanAt(1);
    ASSERT_TRUE(first && second);
    // Sequence 3 (byte 6 >> 3) for both: the second frame is dropped
    send(frame(2, 0x11, QByteArray::fromHex("0018000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return showsPrePlan(real, first); }, 15000));
    send(frame(2, 0x12, QByteArray::fromHex("0019000000")));
    EXPECT_EQ(ask(frame(0, 11)).size(), 12) << "frames are taken in order";
    EXPECT_FALSE(logHas(QStringLiteral("调用预案 ： 0:1"))) << "the repeated pre-plan sequence is ignored";
    send(frame(2, 0x12, QByteArray::fromHex("0020000000")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return showsPrePlan(real, second); }, 15000));
    console->setDeviceType(0, false);
}

// 0/1..0/9 open a recent project; the console is answered once it is open.
TEST_F(ConsoleWindow, ARecentProjectOpensFromTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(showConsoleChannel());
    ZProjectManager *projects = ZProjectManager::instance();
    const QString first = folder.filePath(QStringLiteral("first.Vox"));
    const QString second = folder.filePath(QStringLiteral("second.Vox"));
    for (const QString &path : {first, second}) {
        projects->newProject(path, QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen() && projects->projectPath() == path; }, 15000))
            << path.toStdString();
        ASSERT_TRUE(projects->saveProject());
        ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(path); }, 10000)) << path.toStdString();
    }
    QVector<st_RecentProjectStru> recent;
    ZProjectRecorder::instance()->projects(recent);
    int index = -1;
    for (int i = 0; i < recent.size() && i < 9; ++i) {
        if (QFileInfo(recent.at(i).path) == QFileInfo(first))
            index = i;
    }
    ASSERT_GE(index, 0) << "the first project is among the recent ones";

    ASSERT_TRUE(bindConsole(client, console));
    ASSERT_NO_FATAL_FAILURE(send(frame(0, index + 1)));
    const QByteArray opened = reply(client, 35000);
    ASSERT_EQ(opened.size(), 10);
    EXPECT_EQ(quint8(opened.at(2)), index + 1);
    EXPECT_EQ(quint8(opened.at(5)), 0x11) << "answered once the project is open";
    EXPECT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    EXPECT_EQ(QFileInfo(projects->projectPath()), QFileInfo(first));
}

// 0/1..0/9 on a recent project that the program refuses is answered 0x10 as soon as the operator
// has been told why, not when the console's wait for the open gives up: the answer comes while a
// marker timer, set to fire well before that bound, has not fired.
TEST_F(ConsoleWindow, ARefusedRecentProjectIsAnsweredAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(showConsoleChannel());
    ASSERT_TRUE(bindConsole(client, console));

    // A project file of the version with the first count of the current format's root children
    const auto write = [this](const QString &name, const QString &version, int children) {
        static const char *const names[] = {"MonitorLayout", "Programs",      "Medialibs",      "TmpLib",
                                            "PrePlanLib",    "ProgramLib",    "SubProgramLib",  "ScheduledTasks",
                                            "VideoRecord",   "TimeCode",      "AudioPlay",      "Serialization"};
        ZDataPack root;
        root.setName(QStringLiteral("Project"));
        root.setValue(QStringLiteral("project_version"), version);
        root.setValue(QStringLiteral("guid"), QStringLiteral("{6A1C3B7E-2F41-4D7B-9C0A-5E3D2B1F4A60}"));
        root.setValue(QStringLiteral("project_type"), 1);
        for (int i = 0; i < children; ++i) {
            ZDataPack child;
            child.setName(QLatin1String(names[i]));
            root.appendChild(child);
        }
        const QString path = folder.filePath(name);
        EXPECT_TRUE(ZProjectFile::writeXmlFile(root, path));
        return path;
    };
    const QString garbage = folder.filePath(QStringLiteral("garbage.Vox"));
    QFile bytes(garbage);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("not a project at all");
    bytes.close();
    // A whole root element, the rest cut off
    const QString cut = write(QStringLiteral("cut.Vox"), QStringLiteral("3.9"), 12);
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.resize(cutFile.size() / 2));
    const QString gone = write(QStringLiteral("gone.Vox"), QStringLiteral("3.9"), 12);
    ASSERT_TRUE(QFile::remove(gone));

    const struct
    {
        const char *name;
        QString path;
        QString told;
    } cases[] = {
        {"a later format", write(QStringLiteral("later.Vox"), QStringLiteral("4.0"), 12),
         "工程文件版本过新，无法加载！"},
        {"damaged", write(QStringLiteral("eleven.Vox"), QStringLiteral("3.9"), 11),
         "工程文件数据异常，无法加载！"},
        {"no document at all", garbage, "工程文件数据异常，无法加载！"},
        {"unreadable", cut, "工程文件不存在或者已损坏！"},
        {"deleted", gone, "工程文件已被删除！"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        ZProjectRecorder::instance()->addProject({QFileInfo(each.path).fileName(), each.path, QString(), QString()});
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        QTimer marker;
        marker.setSingleShot(true);
        marker.start(ZVideoProtocol::kOpenWaitMs * 2 / 3);
        ASSERT_NO_FATAL_FAILURE(send(frame(0, 1)));
        const QByteArray answer = reply(client, ZVideoProtocol::kOpenWaitMs + 5000);
        ASSERT_EQ(answer.size(), 10) << "the console is answered";
        ASSERT_TRUE(marker.isActive()) << "answered only when the wait gave up";
        EXPECT_EQ(quint8(answer.at(2)), 1);
        EXPECT_EQ(quint8(answer.at(5)), 0x10) << "not opened";
        EXPECT_TRUE(seen.join(QLatin1Char('\n')).contains(each.told)) << seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(ZProjectManager::instance()->isProjectOpen());
    }

    // A place that names no recent project is refused at once too, as the window takes no open
    QVector<st_RecentProjectStru> recent;
    ZProjectRecorder::instance()->projects(recent);
    ASSERT_LT(recent.size(), 9);
    QTimer marker;
    marker.setSingleShot(true);
    marker.start(ZVideoProtocol::kOpenWaitMs * 2 / 3);
    ASSERT_NO_FATAL_FAILURE(send(frame(0, 9)));
    const QByteArray answer = reply(client, ZVideoProtocol::kOpenWaitMs + 5000);
    ASSERT_EQ(answer.size(), 10) << "the console is answered";
    EXPECT_TRUE(marker.isActive()) << "answered only when the wait gave up";
    EXPECT_EQ(quint8(answer.at(2)), 9);
    EXPECT_EQ(quint8(answer.at(5)), 0x10) << "not opened";
}
