// The hand-entered network devices: read from the per-user store in its order, written back at
// release under normalised group names.

#include <QSettings>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zcustomdevicemanager.h"
#include "base/core/zreleaselist.h"

namespace {

QSettings store(const QString &organisation)
{
    return {QSettings::NativeFormat, QSettings::UserScope, organisation, QStringLiteral("CustomDevices")};
}

} // namespace

TEST(CustomDevices, AreReadInTheStoresOrderAndWrittenBackUnderNormalisedNames)
{
    const QString organisation = ZCustomDeviceManager::organisationName();
    ASSERT_EQ(organisation, QStringLiteral("Zorvane Vox"));
    {
        QSettings settings = store(organisation);
        settings.clear();
        settings.beginGroup(QStringLiteral("lighting desk"));
        settings.setValue(QStringLiteral("userName"), QStringLiteral("desk"));
        settings.setValue(QStringLiteral("address"), QStringLiteral("10.0.0.5"));
        settings.setValue(QStringLiteral("role"), 4);
        settings.setValue(QStringLiteral("product"), QStringLiteral("Vox"));
        settings.setValue(QStringLiteral("product_version"), QStringLiteral("4.8"));
        settings.setValue(QStringLiteral("host"), QStringLiteral("front"));
        settings.endGroup();
        // No role, and an address that is none
        settings.beginGroup(QStringLiteral("media server"));
        settings.setValue(QStringLiteral("userName"), QStringLiteral("server"));
        settings.setValue(QStringLiteral("address"), QStringLiteral("not-an-address"));
        settings.endGroup();
        settings.sync();
    }

    ZCustomDeviceManager *manager = ZCustomDeviceManager::instance();
    ASSERT_NE(manager, nullptr);
    const QList<ZNetData> devices = manager->devices();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0).name, QStringLiteral("desk"));
    EXPECT_EQ(devices.at(0).address, QHostAddress(QStringLiteral("10.0.0.5")));
    EXPECT_EQ(devices.at(0).role, 4);
    EXPECT_EQ(devices.at(0).program, QStringLiteral("Vox"));
    EXPECT_EQ(devices.at(0).version, QStringLiteral("4.8"));
    EXPECT_EQ(devices.at(0).holder, QStringLiteral("front"));
    EXPECT_EQ(devices.at(1).name, QStringLiteral("server"));
    EXPECT_TRUE(devices.at(1).address.isNull());
    EXPECT_EQ(devices.at(1).role, 0) << "a missing role reads 0, not the record's default";
    EXPECT_TRUE(devices.at(1).program.isEmpty());

    // The manager's deleter is the last one its creation put on the release list
    const std::function<void()> release = takeLastReleaseCallback();
    ASSERT_TRUE(release);
    release();
    EXPECT_EQ(ZCustomDeviceManager::instance(), nullptr);

    QSettings settings = store(organisation);
    EXPECT_EQ(settings.childGroups(), (QStringList{QStringLiteral("custom 0"), QStringLiteral("custom 1")}));
    EXPECT_EQ(settings.value(QStringLiteral("custom 0/userName")).toString(), QStringLiteral("desk"));
    EXPECT_EQ(settings.value(QStringLiteral("custom 0/address")).toString(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(settings.value(QStringLiteral("custom 0/role")).toInt(), 4);
    EXPECT_EQ(settings.value(QStringLiteral("custom 0/host")).toString(), QStringLiteral("front"));
    EXPECT_EQ(settings.value(QStringLiteral("custom 1/address")).toString(), QStringLiteral("not-an-address"))
        << "kept as typed";
    EXPECT_EQ(settings.value(QStringLiteral("custom 1/role")).toInt(), 0);
}

TEST(CustomDevices, TheDisplayAndStudyVariantsKeepTheirOwnStores)
{
    ZConfiger *config = ZConfiger::instance();
    const QString before = config->getConfigString(QStringLiteral("ExeName"));
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    EXPECT_EQ(ZCustomDeviceManager::organisationName(), QStringLiteral("Zorvane Vox\\Display"));
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Study"));
    EXPECT_EQ(ZCustomDeviceManager::organisationName(), QStringLiteral("Zorvane Vox\\Study"));
    config->setConfigValue(QStringLiteral("ExeName"), before);
    EXPECT_EQ(ZCustomDeviceManager::organisationName(), QStringLiteral("Zorvane Vox"));
}
