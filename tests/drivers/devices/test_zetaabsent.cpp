// The Zeta device as the product ships it: no device library, so a connection is refused with a
// word in the log and nothing reaches a device.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zetacardsmanager.h"
#include "drivers/devices/zetamanager.h"
#include "base/core/zlogmsgmanage.h"
#include "zvtestenv.h"

TEST(ZetaWithoutDeviceLibrary, ConnectingSaysTheDeviceIsNotAvailableAndPushesNothing)
{
    EXPECT_EQ(CreateZetaFunc(), nullptr) << "the product carries a device library";
    ZetaManager *manager = ZetaManager::instance();
    ASSERT_EQ(manager->funcObject(), nullptr);
    ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    auto card = QSharedPointer<st_ZetaCardInfoStru>::create();
    card->iCardType = 0;
    card->iCardID = 1;
    auto port = QSharedPointer<st_ZetaInputPortInfo>::create();
    port->iCard = 1;
    card->ports << port;
    ZetaCardsManager::instance()->inputCards() << card;
    QSignalSpy reports(manager, &ZetaManager::Signal_ZetaConnected);

    const int32_t device[4] = {192, 168, 5, 6};
    const int32_t local[4] = {192, 168, 5, 1};
    EXPECT_LT(manager->connectSerial(3, 9600), 0);
    EXPECT_LT(manager->connectNetwork(device, local, 5000), 0);

    ASSERT_EQ(reports.size(), 2);
    for (const QList<QVariant> &report : reports)
        EXPECT_FALSE(report.at(0).toBool());
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(ZetaCardsManager::instance()->pushPortsToDevice());
    ZLogMsgManage *log = ZLogMsgManage::instance();
    EXPECT_TRUE(zvtest::waitUntil(
        [&] {
            return log->entries([](const ZLogMsgInfoPtr &entry) {
                          return entry->module == 4096 && entry->level == 2
                              && entry->text.contains(QStringLiteral("Zeta设备不可用"));
                      })
                       .size()
                == 2;
        },
        5000));
    EXPECT_TRUE(log->entries([](const ZLogMsgInfoPtr &entry) { return entry->text.contains(QStringLiteral("连接成功")); })
                    .isEmpty());
    ZetaCardsManager::instance()->inputCards().clear();
}
