#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "zvtestenv.h"

class UserStoreTest : public ::testing::Test
{
protected:
    void TearDown() override { ZConfiger::instance()->setConfigValue(QStringLiteral("ExeName"), QString()); }
};

TEST_F(UserStoreTest, AbsentKeyReadsTheCallersDefault)
{
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("comport"), QStringLiteral("com1")).toString(),
              QStringLiteral("com1"));
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("ZorvaneName"), QStringLiteral("ZorvaneServer")).toString(),
              QStringLiteral("ZorvaneServer"));
    EXPECT_FALSE(ZFileIniManager::getValue(QStringLiteral("usermode")).isValid());
}

TEST_F(UserStoreTest, DisplayVariantKeepsItsOwnGroup)
{
    ZFileIniManager::setValue(QStringLiteral("ZCommandLine"), QStringLiteral("/opt/show/a.Vox"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    EXPECT_FALSE(ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).isValid());
    ZFileIniManager::setValue(QStringLiteral("ZCommandLine"), QStringLiteral("/opt/show/display.Vox"));
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("/opt/show/display.Vox"));

    ZConfiger::instance()->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Study"));
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("/opt/show/a.Vox"));

    // On disk: the root value and the "Display" group side by side in one per-user INI file
    QSettings file(ZFileIniManager::settingsFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(ZFileIniManager::settingsFilePath().startsWith(zvtest::privateRoot()));
    EXPECT_EQ(file.value(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("/opt/show/a.Vox"));
    EXPECT_EQ(file.value(QStringLiteral("Display/ZCommandLine")).toString(), QStringLiteral("/opt/show/display.Vox"));
}

TEST_F(UserStoreTest, WritesAreVisibleToAnotherProcessAtOnce)
{
    ZFileIniManager::setValue(QStringLiteral("ZCommandLine"), QStringLiteral("first"));
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("first"));

    // Another process rewrites the file, as a second start of the program does
    {
        QSettings other(ZFileIniManager::settingsFilePath(), QSettings::IniFormat);
        other.setValue(QStringLiteral("ZCommandLine"), QStringLiteral("second*/shows/b.Vox"));
        other.sync();
    }
    QSettings reread(ZFileIniManager::settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("second*/shows/b.Vox"));
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("ZCommandLine")).toString(), QStringLiteral("second*/shows/b.Vox"));
}
