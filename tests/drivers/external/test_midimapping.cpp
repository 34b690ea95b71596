// The MIDI mapping: keys and values, learning, texts, pad lights through a recorded output port,
// and the mapping file.

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdsetvolume.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "externalfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiout.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

QByteArray bytes(int a, int b, int c)
{
    QByteArray message(3, '\0');
    message[0] = char(a);
    message[1] = char(b);
    message[2] = char(c);
    return message;
}

QList<int> midiVolumes()
{
    QList<int> list;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (auto *volume = dynamic_cast<CmdImpl::GlobalCtrl::SetVolume *>(command.data()))
            list.append(volume->volume());
    }
    ZCMD::pendingCommands().clear();
    return list;
}

class MidiMapping : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        ExternalControlTest::SetUp();
        manager = ZMidiExtrnalControlManager::instance();
        sent.clear();
    }
    void TearDown() override
    {
        for (const QString &port : ports)
            ZMidiOut::instance()->removePort(port);
        ExternalControlTest::TearDown();
    }
    st_MidiInvokeConfStru bind(ExternalControlID id, int type, int chn, int key)
    {
        st_MidiInvokeConfStru conf = manager->invokeConf(id);
        conf.chno = {type, chn, quint8(key)};
        manager->setInvokeConf(id, conf);
        return conf;
    }
    // An open output port that records what it is sent.
    void openPort(const QString &id, const QString &name)
    {
        ports << id;
        ZMidiOut::instance()->addPort(id, name, [this, id](const QByteArray &message, QString *) {
            sent.append({id, message});
            return true;
        });
        ZMidiOut::instance()->open(id);
    }
    QList<QByteArray> sentTo(const QString &port) const
    {
        QList<QByteArray> list;
        for (const auto &message : sent) {
            if (message.first == port)
                list << message.second;
        }
        return list;
    }

    ZMidiExtrnalControlManager *manager = nullptr;
    QStringList ports;
    QList<QPair<QString, QByteArray>> sent;
};

} // namespace

TEST_F(MidiMapping, KeysMatchByChannelOrOmniAndModes)
{
    bind(ECID_GlobalStop, 0, 0, 36);
    for (int channel : {0, 5, 15})
        manager->onControlInput(bytes(0x90 | channel, 36, 100));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 3) << "omni takes every channel";
    ZCMD::pendingCommands().clear();
    bind(ECID_GlobalStop, 0, 3, 36);
    manager->onControlInput(bytes(0x92, 36, 100));
    manager->onControlInput(bytes(0x93, 36, 100));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1) << "channel 3 only";
    ZCMD::pendingCommands().clear();
    // Velocity 0 is a release, and a release runs nothing without lock
    manager->onControlInput(bytes(0x92, 36, 0));
    manager->onControlInput(bytes(0x82, 36, 0));
    manager->onControlInput(QByteArray("\x92\x24", 2));
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    // Mode 1 while the pre-edit mode is on; locked system
    bind(ECID_GlobalVolume, 0, 1, 40);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
    manager->onControlInput(bytes(0x90, 40, 127));
    EXPECT_TRUE(midiVolumes().isEmpty());
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), true);
    manager->onControlInput(bytes(0x90, 40, 127));
    EXPECT_TRUE(midiVolumes().isEmpty());
}

TEST_F(MidiMapping, ValuesFromNotesAndControlChanges)
{
    // A value on a note toggles between the limits, starting with the upper one
    bind(ECID_GlobalVolume, 0, 1, 40);
    manager->onControlInput(bytes(0x90, 40, 127));
    EXPECT_EQ(midiVolumes(), QList<int>{100});
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 100);
    manager->onControlInput(bytes(0x90, 40, 127));
    EXPECT_EQ(midiVolumes(), QList<int>{0});

    // Absolute control change: trunc((hi - lo) * v / 127 + lo)
    st_MidiInvokeConfStru conf = bind(ECID_GlobalVolume, 1, 1, 7);
    conf.valType = 1;
    conf.range = 50;
    manager->setInvokeConf(ECID_GlobalVolume, conf);
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 20);
    manager->onControlInput(bytes(0xB0, 7, 127));
    manager->onControlInput(bytes(0xB0, 7, 0));
    EXPECT_EQ(midiVolumes(), (QList<int>{50, 0}));

    // Relative: the first message only takes the position; then the state plus the step, clamped
    conf.valType = 0;
    conf.range = 100;
    conf.chno = {1, 2, 8};
    manager->setInvokeConf(ECID_GlobalVolume, conf);
    manager->onControlInput(bytes(0xB1, 8, 60));
    EXPECT_TRUE(midiVolumes().isEmpty());
    manager->onControlInput(bytes(0xB1, 8, 70));
    EXPECT_EQ(midiVolumes(), QList<int>{30});
    manager->onControlInput(bytes(0xB1, 8, 127));
    EXPECT_EQ(midiVolumes(), QList<int>{77});
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 95);
    manager->onControlInput(bytes(0xB1, 8, 120));
    manager->onControlInput(bytes(0xB1, 8, 127));
    EXPECT_EQ(midiVolumes(), (QList<int>{88, 100})) << "95 - 7, then 95 + 7 held to the upper limit";

    // A control change drives value actions only
    bind(ECID_GlobalStop, 1, 1, 9);
    manager->onControlInput(bytes(0xB0, 9, 127));
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
}

TEST_F(MidiMapping, ALockedSwitchFollowsTheKey)
{
    st_MidiInvokeConfStru conf = bind(ECID_Black, 0, 1, 50);
    conf.lock = true;
    manager->setInvokeConf(ECID_Black, conf);
    // Pressed: black on; released (note-off or velocity 0): off
    manager->onControlInput(bytes(0x90, 50, 100));
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    ZCMD::pendingCommands().clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    manager->onControlInput(bytes(0x80, 50, 0));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1);
    ZCMD::pendingCommands().clear();
    manager->onControlInput(bytes(0x90, 50, 0));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1) << "velocity 0 is the release too";
    ZCMD::pendingCommands().clear();
    conf.inverted = true;
    manager->setInvokeConf(ECID_Black, conf);
    manager->onControlInput(bytes(0x90, 50, 100));
    EXPECT_EQ(ZCMD::pendingCommands().size(), 1) << "inverted: pressed is off";
}

TEST_F(MidiMapping, KeysAreLearntAndCheckedAndNamed)
{
    QList<Channel_Midi> learnt;
    QObject scope;
    QObject::connect(manager, &ZMidiExtrnalControlManager::channelStudy, &scope,
                     [&learnt](Channel_Midi key) { learnt.append(key); });
    manager->studying = true;
    manager->studyAccepting = true;
    for (int i = 0; i < 10; ++i)
        manager->onControlInput(bytes(0xB4, 20 + i, 5));
    ASSERT_TRUE(zvtest::waitUntil([&learnt] { return !learnt.isEmpty(); }, 2000));
    zvtest::waitUntil([] { return false; }, 100);
    ASSERT_EQ(learnt.size(), 1);
    EXPECT_EQ(learnt[0], (Channel_Midi{1, 5, 29}));
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    learnt.clear();
    manager->onControlInput(bytes(0x84, 20, 0));
    zvtest::waitUntil([] { return false; }, 120);
    EXPECT_TRUE(learnt.isEmpty()) << "note-off teaches nothing";
    manager->studying = false;

    bind(ECID_AutoScaleFrequency, 1, 1, 7);
    EXPECT_FALSE(manager->isChannelOccupied(ECID_StrobeSwitch, {1, 1, 7}));
    EXPECT_TRUE(manager->isChannelOccupied(ECID_GlobalPlay, {1, 0, 7})) << "omni meets channel 1";
    EXPECT_FALSE(manager->isChannelOccupied(ECID_GlobalPlay, {1, 2, 7}));
    EXPECT_EQ(manager->bindingName({1, 1, 7}), QStringLiteral("自动缩放频率"));
    EXPECT_EQ(ZMidiExtrnalControlManager::channelText({0, 0, 61}), QStringLiteral("omni/C#0"));
    EXPECT_EQ(ZMidiExtrnalControlManager::channelText({1, 2, 7}), QStringLiteral("2/CC7"));
    EXPECT_EQ(ZMidiExtrnalControlManager::channelText({0, -1, 7}), QString());
    EXPECT_EQ(ZMidiExtrnalControlManager::noteText(0), QStringLiteral("C-5"));
}

TEST_F(MidiMapping, PadsShowStatusesAndChangesOnly)
{
    // The play pad follows the current stage, which tells of its play state itself
    ZStageItem stage(ZSafeObjectRegistry::createGuid(), QStringLiteral("stage"));
    struct Current
    {
        ZStageItem *previous = ZStageManager::instance()->currentStage();
        explicit Current(ZStageItem *stage) { ZStageManager::instance()->setCurrentStage(stage); }
        ~Current() { ZStageManager::instance()->setCurrentStage(previous); }
    } current(&stage);
    openPort(QStringLiteral("pads"), QStringLiteral("pads"));
    bind(ECID_GlobalPlay, 0, 1, 10);
    sent.clear();
    stage.setPlayState(0);
    stage.setPlayState(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sentTo(QStringLiteral("pads")), QList<QByteArray>{bytes(0x90, 10, 95)}) << "an unchanged status sends nothing";
    // Omni: sixteen note-ons, 0x9F down to 0x90
    sent.clear();
    bind(ECID_GlobalMute, 0, 0, 11);
    const QList<QByteArray> omni = sentTo(QStringLiteral("pads"));
    ASSERT_EQ(omni.size(), 16);
    EXPECT_EQ(omni.first(), bytes(0x9F, 11, 3));
    EXPECT_EQ(omni.last(), bytes(0x90, 11, 3));
}

TEST_F(MidiMapping, LightsOfControlChangesAndControllers)
{
    openPort(QStringLiteral("a"), QStringLiteral("APC40 mkII"));
    const QByteArray modeSelect = QByteArray::fromHex("F047012960000442000000F7");
    EXPECT_EQ(sentTo(QStringLiteral("a")), QList<QByteArray>{modeSelect});
    sent.clear();
    openPort(QStringLiteral("b"), QStringLiteral("APC40 mkII"));
    EXPECT_TRUE(sentTo(QStringLiteral("a")).contains(modeSelect));
    EXPECT_TRUE(sentTo(QStringLiteral("b")).contains(modeSelect));
    sent.clear();
    // A control change gets no light; replacing it sends a note-off on its number
    bind(ECID_StrobeFrequency, 1, 2, 33);
    EXPECT_TRUE(sent.isEmpty());
    bind(ECID_StrobeFrequency, 0, 2, 34);
    EXPECT_TRUE(sentTo(QStringLiteral("a")).contains(bytes(0x81, 33, 0)));
    EXPECT_TRUE(sentTo(QStringLiteral("a")).contains(bytes(0x91, 34, 3)));
}

TEST_F(MidiMapping, LoadedPadsShowTheActualStateAndTheControllerItsMode)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("midi"));
    bind(ECID_GlobalMute, 0, 1, 12);
    ASSERT_TRUE(manager->saveConfig(path));
    ZConfiger::instance()->setConfigValue(QStringLiteral("Mute"), true);
    openPort(QStringLiteral("apc"), QStringLiteral("APC40 mkII"));
    sent.clear();
    manager->loadConfig(path);
    const QList<QByteArray> messages = sentTo(QStringLiteral("apc"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QByteArray::fromHex("F047012960000442000000F7"));
    EXPECT_EQ(messages[1], bytes(0x90, 12, 95)) << "muted (status 10), not the initial 11";
    EXPECT_EQ(manager->lastStatus(ECID_GlobalMute), 10);
    // The mute message then changes nothing; unmuting switches the pad to its colour of 11
    sent.clear();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetMute(true)));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(sent.isEmpty());
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetMute(false)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sentTo(QStringLiteral("apc")), QList<QByteArray>{bytes(0x90, 12, 3)});
}
