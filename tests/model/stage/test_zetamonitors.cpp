// The Zeta device's screens and their manager: the Zeta record, its layout element with the
// device's cards, and a manager that reacts to no message.

#include <gtest/gtest.h>

#include "recordingengine.h"
#include "testcontainer.h"
#include "drivers/devices/zetacardsmanager.h"
#include "model/stage/zetamonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "actions/commands/cmdmonitormodify.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"

namespace stagetest {

TEST(ZetaMonitorItems, TheZetaRecordIsTheItemsRecord)
{
    const QString id = "{6C1D0000-0000-4000-8000-0000000000Z1}";
    ZetaMonitorItem screen(id);
    EXPECT_TRUE(screen.isZeta());
    EXPECT_TRUE(screen.isScreen());
    EXPECT_EQ(screen.transform(), ScreenTransformNone);
    EXPECT_EQ(screen.getInfo().guid, id);
    EXPECT_EQ(&screen.getInfo(), screen.getZetaMonitorInfoPtr().data());
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(id), &screen);
    ZScreenItem plain("{6C1D0000-0000-4000-8000-0000000000Z2}");
    EXPECT_FALSE(plain.isZeta());

    screen.bindZetaOutput(2, 5);
    screen.getZetaMonitorInfoPtr()->cardType = 1;
    // Assigning a plain record keeps the card and the port
    st_MonitorInfoStru info;
    info.name = "LED";
    info.guid = id;
    screen.setInfo(info);
    ZDataPack pack;
    screen.packdata(pack);
    QStringList keys;
    pack.forEachValue([&keys](const QString &key, const QVariant &) { keys << key; });
    ASSERT_GE(keys.size(), 3);
    EXPECT_EQ(keys.mid(keys.size() - 3), (QStringList{"cardType", "cardID", "portID"})) << "after the base keys";
    EXPECT_EQ(pack.value("name").toString(), "LED");
    EXPECT_EQ(pack.value("cardType").toInt(), 1);
    EXPECT_EQ(pack.value("cardID").toInt(), 2);
    EXPECT_EQ(pack.value("portID").toInt(), 5);

    st_ZetaMonitorInfoStru back;
    back.unpack(pack);
    EXPECT_EQ(back.cardID, 2);
    EXPECT_EQ(back.portID, 5);
    EXPECT_EQ(back.name, "LED");
    st_ZetaMonitorInfoStru missing;
    missing.cardID = 9;
    missing.unpack(ZDataPack());
    EXPECT_EQ(missing.cardID, 0) << "absent numbers read 0";
}

class ZetaManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZShowEngine::setPlayer(&engine);
        zeta->setMonitorSet(&container);
        ZetaCardsManager::instance()->loadCards(ZDataPack());
    }
    void TearDown() override
    {
        zeta->clearAll();
        zeta->setMonitorSet(nullptr);
        ZetaCardsManager::instance()->loadCards(ZDataPack());
        ZShowEngine::setPlayer(nullptr);
    }

    static ZDataPack zetaScreen(const QString &name, int card, int port)
    {
        st_ZetaMonitorInfoStru record;
        record.guid = ZSafeObjectRegistry::createGuid();
        record.name = name;
        record.cardType = 1;
        record.cardID = card;
        record.portID = port;
        ZDataPack child;
        child.setName("screen");
        record.pack(child);
        return child;
    }
    static ZDataPack cardsPack()
    {
        ZDataPack cards;
        cards.setName("Cards");
        for (int type : {1, 0, 2}) {
            st_ZetaCardInfoStru card;
            card.iCardType = type;
            card.iCardID = 10 + type;
            for (int p = 0; p < 2; ++p) {
                QSharedPointer<st_ZetaPort> port;
                if (type == 0)
                    port = QSharedPointer<st_ZetaInputPortInfo>::create();
                else
                    port = QSharedPointer<st_ZetaOutputPortInfo>::create();
                port->iCard = card.iCardID;
                port->iPort = p;
                card.ports << port;
            }
            ZDataPack child;
            child.setName("card");
            card.pack(child);
            cards.appendChild(child);
        }
        return cards;
    }

    ZetaMonitorManager *zeta = ZetaMonitorManager::instance();
    recording::Log log;
    recording::Engine engine{&log};
    TestContainer container;
};

TEST_F(ZetaManagerTest, ItIsItsOwnManager)
{
    EXPECT_NE(static_cast<ZMonitorManager *>(zeta), MonitorManagerGetter());
    EXPECT_EQ(ZetaMonitorManager::instance(), zeta);
    EXPECT_EQ(MonitorManagerGetter()->monitorSet(), nullptr) << "the main manager keeps its own container";
}

TEST_F(ZetaManagerTest, ALayoutLoadsScreensWithoutBatchOrMonitorsRenamingOnlyEmptyOrTakenNames)
{
    ZDataPack parent;
    parent.setName("MonitorLayout");
    ZDataPack layout;
    layout.setName("Zeta");
    ZDataPack monitors;
    monitors.setName("Monitors");
    ZDataPack monitor;
    monitor.setName("monitor");
    st_MonitorInfoStru().pack(monitor);
    monitors.appendChild(monitor);
    ZDataPack screens;
    screens.setName("Screens");
    screens.appendChild(zetaScreen("A", 3, 1));
    screens.appendChild(zetaScreen("", 3, 2));
    screens.appendChild(zetaScreen("A", 3, 3));
    layout.appendChild(monitors);
    layout.appendChild(screens);
    layout.appendChild(cardsPack());
    parent.appendChild(layout);

    zeta->loadLayout(parent);
    EXPECT_EQ(log.count("engine.BeginUpdate()"), 0);
    EXPECT_EQ(zeta->monitorCount(), 0);
    ASSERT_EQ(zeta->screenCount(), 3);
    const QList<ZMonitorItem *> loaded = zeta->screenList();
    EXPECT_EQ(loaded[0]->getInfo().name, "A");
    EXPECT_EQ(loaded[1]->getInfo().name, zeta->tr("屏幕") + "1") << "empty";
    EXPECT_EQ(loaded[2]->getInfo().name, zeta->tr("屏幕") + "2") << "taken";
    ASSERT_TRUE(loaded[1]->isZeta());
    auto *second = static_cast<ZetaMonitorItem *>(loaded[1]);
    EXPECT_EQ(second->getZetaMonitorInfoPtr()->cardID, 3);
    EXPECT_EQ(second->getZetaMonitorInfoPtr()->portID, 2);
    EXPECT_EQ(second->getZetaMonitorInfoPtr()->cardType, 1);
    EXPECT_FALSE(second->isOnCanvas());

    // The cards: input and output lists, another type dropped
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    ASSERT_EQ(cards->inputCards().size(), 1);
    ASSERT_EQ(cards->outputCards().size(), 1);
    EXPECT_EQ(cards->outputCards()[0]->iCardID, 11);
    ASSERT_EQ(cards->inputCards()[0]->ports.size(), 2);
    EXPECT_NE(dynamic_cast<st_ZetaInputPortInfo *>(cards->inputCards()[0]->ports[1].data()), nullptr);
    EXPECT_EQ(cards->inputCards()[0]->ports[1]->iPort, 1);

    // Packed again: "Zeta" with monitors, screens and the cards, inputs first
    const ZDataPack packed = zeta->packLayout();
    EXPECT_EQ(packed.name(), "Zeta");
    ASSERT_EQ(packed.childCount(), 3);
    EXPECT_EQ(packed.child(0).name(), "Monitors");
    EXPECT_EQ(packed.child(1).name(), "Screens");
    ASSERT_EQ(packed.child(1).childCount(), 3);
    EXPECT_EQ(packed.child(1).child(1).value("portID").toInt(), 2) << "the screens keep card and port";
    EXPECT_EQ(packed.child(1).child(2).value("cardID").toInt(), 3);
    EXPECT_EQ(packed.child(2).name(), "Cards");
    ASSERT_EQ(packed.child(2).childCount(), 2);
    EXPECT_EQ(packed.child(2).child(0).value("iCardType").toInt(), 0);
    EXPECT_EQ(packed.child(2).child(1).value("iCardType").toInt(), 1);
    EXPECT_EQ(packed.child(2).child(1).childCount(), 2);
}

TEST_F(ZetaManagerTest, ALayoutWithoutZetaOrWithoutPartsLoadsWhatIsThere)
{
    ZDataPack parent;
    zeta->loadLayout(parent);
    EXPECT_EQ(zeta->screenCount(), 0);
    ZDataPack layout;
    layout.setName("Zeta");
    layout.appendChild(cardsPack());
    parent.appendChild(layout);
    zeta->loadLayout(parent);
    EXPECT_EQ(zeta->screenCount(), 0);
    EXPECT_EQ(ZetaCardsManager::instance()->outputCards().size(), 1);
}

TEST_F(ZetaManagerTest, ItReactsToNoMessage)
{
    st_MonitorInfoStru record;
    record.guid = ZSafeObjectRegistry::createGuid();
    ZMonitorItem *monitor = zeta->addMonitor(record);
    ASSERT_NE(monitor, nullptr);
    const int refreshes = container.refreshes;
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    // Its record applied as the monitor pages apply an edit: the item tells of it (1203)
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Monitor::Modify(monitor->guid(), monitor->getInfo())));
    EXPECT_EQ(container.refreshes, refreshes);
    // A refresh of its own does reach its container
    zeta->refreshUnlessHeld();
    EXPECT_EQ(container.refreshes, refreshes + 1);
}

TEST_F(ZetaManagerTest, AChangedOutputPortOpensOrClosesAndNamesTheFirstScreenOnIt)
{
    ZDataPack screens;
    screens.setName("Screens");
    screens.appendChild(zetaScreen("A", 3, 1));
    screens.appendChild(zetaScreen("B", 3, 2));
    screens.appendChild(zetaScreen("C", 3, 2));
    zeta->loadScreens(screens);
    ASSERT_EQ(zeta->screenCount(), 3);
    auto port = QSharedPointer<st_ZetaOutputPortInfo>::create();
    port->iCard = 3;
    port->iPort = 2;
    port->sDisplayName = "Stage left";
    port->m_bEnableOutput = false;
    ZetaCardsManager::instance()->applyPortModify(port, 1, false);
    const QList<ZMonitorItem *> list = zeta->screenList();
    EXPECT_EQ(list[1]->getInfo().name, "Stage left");
    EXPECT_TRUE(list[1]->getInfo().bClosed);
    EXPECT_EQ(list[0]->getInfo().name, "A") << "another port";
    EXPECT_FALSE(list[0]->getInfo().bClosed);
    EXPECT_EQ(list[2]->getInfo().name, "C") << "only the first screen on the port";

    port->m_bEnableOutput = true;
    EXPECT_TRUE(ZetaCardsManager::instance()->applyPortModify(port, 1, false));
    EXPECT_FALSE(list[1]->getInfo().bClosed);

    // An output port sent as an input port, or an unknown kind, changes nothing and says so
    port->sDisplayName = "Unchanged";
    EXPECT_FALSE(ZetaCardsManager::instance()->applyPortModify(port, 0, false));
    EXPECT_FALSE(ZetaCardsManager::instance()->applyPortModify(port, 7, false));
    EXPECT_EQ(list[1]->getInfo().name, "Stage left");
}

} // namespace stagetest
