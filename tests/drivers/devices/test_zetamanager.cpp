// The Zeta device manager and the cards manager on the device simulator: connection handling,
// the switch effect, the wait label and the project's ports pushed on the master.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zetacardsmanager.h"
#include "drivers/devices/zetamanager.h"
#include "zetastagetest.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "zvsettingschange.h"
#include "zvtestenv.h"

using namespace showtest;

namespace {

std::vector<std::string> callsSince(const ZetaFuncSim::State &base, const ZetaFuncSim::State &now)
{
    return std::vector<std::string>(now.calls.begin() + std::min(base.calls.size(), now.calls.size()), now.calls.end());
}

QSharedPointer<st_ZetaCardInfoStru> card(int type, int id, int ports)
{
    auto result = QSharedPointer<st_ZetaCardInfoStru>::create();
    result->iCardType = type;
    result->iCardID = id;
    for (int i = 0; i < ports; ++i) {
        QSharedPointer<st_ZetaPort> port;
        if (type == 0)
            port = QSharedPointer<st_ZetaInputPortInfo>::create();
        else
            port = QSharedPointer<st_ZetaOutputPortInfo>::create();
        port->iCard = id;
        port->iPort = i;
        result->ports.append(port);
    }
    return result;
}

class ZetaDeviceManager : public ZetaStageTest
{
protected:
    void SetUp() override
    {
        ZetaStageTest::SetUp();
        manager = ZetaManager::instance();
        // The manager takes the callbacks again (another test may have taken them)
        device->setUpdateAction(manager);
        ZetaCardsManager::instance()->inputCards().clear();
        ZetaCardsManager::instance()->outputCards().clear();
        ZConfiger::instance()->setConfigValue("ZorvaneDeviceRole", 2);
        report(false);
        base = device->state();
    }
    void TearDown() override
    {
        report(false);
        ZetaCardsManager::instance()->inputCards().clear();
        ZetaCardsManager::instance()->outputCards().clear();
        ZetaStageTest::TearDown();
    }
    // A connection report as the library gives it, then the main thread's part of it.
    void report(bool connected)
    {
        manager->UpdateConnectState(connected);
        QCoreApplication::processEvents();
    }
    // Runs the main thread until the device has run everything and the events are handled.
    std::vector<std::string> settle()
    {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(device->waitIdle(5000));
            QCoreApplication::processEvents();
        }
        return callsSince(base, device->state());
    }

    ZetaManager *manager = nullptr;
};

TEST_F(ZetaDeviceManager, TheSwitchEffectIsTheLengthInFramesAtSixtyPerSecondAndFollowsTheSetting)
{
    const std::pair<int, int> table[] = {{500, 30}, {1010, 60}, {16, 0}, {0, 0}, {1000, 60}};
    for (const auto &[ms, frames] : table)
        EXPECT_EQ(ZetaManager::switchEffectFrames(ms), frames) << ms;

    zvtest::changeSettings({{"SwitchEffLen", 500}});
    zvtest::changeSettings({{"Language", ZConfiger::instance()->configVariant("Language")}});
    EXPECT_EQ(settle(), (std::vector<std::string>{"setSwitchEffect(0,30)"}));
    EXPECT_EQ(device->state().switchEffect.frames, 30);
}

TEST_F(ZetaDeviceManager, AConnectionWithoutCardsShowsTheWaitLabelAsksForAllDataAndTheAnswerHidesIt)
{
    Probe probe{2504, 2505};
    ZConfiger::instance()->setConfigValue("SwitchEffLen", 1010);
    device->connectSerial(3, 115200);
    const std::vector<std::string> calls = settle();
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(probe.ids(), (QList<int>{2504, 2505}));
    EXPECT_EQ(calls, (std::vector<std::string>{"connectSerial(3,115200)", "readAllInfo()", "setSwitchEffect(0,60)",
                                               "clearWindows(0)", "clearWindows(1)", "submit(8)"}));
    const ZLogMsgFilter connectedLine = [](const ZLogMsgInfoPtr &entry) {
        return entry->module == 4096 && entry->text == QStringLiteral("ZetaManager::UpdateConnectState Zeta连接成功.");
    };
    // The log's writer thread records the line after the call that wrote it
    EXPECT_TRUE(zvtest::waitUntil([&] { return !ZLogMsgManage::instance()->entries(connectedLine).isEmpty(); }, 10000));
}

TEST_F(ZetaDeviceManager, AfterAllDataAnotherRoleOnlyHidesTheLabel)
{
    ZConfiger::instance()->setConfigValue("ZorvaneDeviceRole", 1);
    Probe probe{2504, 2505};
    device->connectSerial(1, 9600);
    EXPECT_EQ(settle(), (std::vector<std::string>{"connectSerial(1,9600)", "readAllInfo()"}));
    EXPECT_EQ(probe.ids(), (QList<int>{2504, 2505}));
}

TEST_F(ZetaDeviceManager, TheMasterPushesTheFirstFourPortsOfEveryCardThenSubmitsAll)
{
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    cards->inputCards() << card(0, 1, 6) << card(0, 2, 1);
    cards->outputCards() << card(1, 9, 2);
    Probe probe{2504};
    report(true);
    EXPECT_EQ(settle(), (std::vector<std::string>{
                            "setInputPortInfo(1,0)", "setInputPortInfo(1,1)", "setInputPortInfo(1,2)",
                            "setInputPortInfo(1,3)", "setInputPortInfo(2,0)", "setOutputPortInfo(9,0)",
                            "setOutputPortInfo(9,1)", "submit(255)"}));
    EXPECT_TRUE(probe.messages.isEmpty());
    // The lists still hold the records of the same cards and ports
    ASSERT_EQ(cards->inputCards().at(0)->ports.size(), 6);
    EXPECT_EQ(cards->inputCards().at(0)->ports.at(3)->iPort, 3);
}

TEST_F(ZetaDeviceManager, WithCardsAnotherRoleOrADisconnectionLeavesTheDeviceAlone)
{
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    cards->inputCards() << card(0, 1, 2);
    ZConfiger::instance()->setConfigValue("ZorvaneDeviceRole", 0);
    report(true);
    EXPECT_TRUE(settle().empty());
    report(false);
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(cards->pushPortsToDevice());
    EXPECT_TRUE(settle().empty());
    const ZLogMsgFilter failedLine = [](const ZLogMsgInfoPtr &entry) {
        return entry->module == 4096 && entry->text == QStringLiteral("ZetaManager::UpdateConnectState Zeta连接失败.");
    };
    EXPECT_TRUE(zvtest::waitUntil([&] { return !ZLogMsgManage::instance()->entries(failedLine).isEmpty(); }, 10000));
}

TEST_F(ZetaDeviceManager, OpeningOrClosingAProjectEmptiesTheCards)
{
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    const struct {
        const char *what;
        std::function<void()> post;
    } cases[] = {
        {"project created", [] { zmsg::post<ZMsg::ProjectCreating>(nullptr, false); }},
        {"project closed", [] { zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString(), false); }},
    };
    for (const auto &c : cases) {
        cards->inputCards() << card(0, 1, 1);
        cards->outputCards() << card(1, 2, 1);
        ASSERT_FALSE(cards->isEmpty());
        c.post();
        EXPECT_TRUE(cards->isEmpty()) << c.what;
    }
}

TEST(ZetaAddress, FourDottedPartsParseEmptyOrWrongPartsAsZero)
{
    struct Case
    {
        const char *text;
        bool ok;
        std::array<int, 4> numbers;
    };
    const Case cases[] = {{"192.168.1.10", true, {192, 168, 1, 10}}, {"192.168.1", false, {7, 7, 7, 7}},
                          {"1.2.3.4.5", false, {7, 7, 7, 7}},      {"a.b.c.d", true, {0, 0, 0, 0}},
                          {"1..2.3", true, {1, 0, 2, 3}}};
    for (const Case &c : cases) {
        int out[4] = {7, 7, 7, 7};
        EXPECT_EQ(ZetaManager::parseZetaIpAddress(QString::fromLatin1(c.text), out), c.ok) << c.text;
        EXPECT_EQ((std::array<int, 4>{out[0], out[1], out[2], out[3]}), c.numbers) << c.text;
    }
}

} // namespace
