#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <sys/stat.h>

#include "platform/zconfig/zconfiger.h"
#include "zvtestenv.h"

enum class TestLayout { List = 0, Small = 1, Large = 2 };
Q_DECLARE_METATYPE(TestLayout)

namespace {
// The settings file is replaced (a new inode) by every write
ino_t fileInode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
}
} // namespace

class ConfigerTest : public ::testing::Test
{
protected:
    ZConfiger *config = ZConfiger::instance();
};

TEST_F(ConfigerTest, MissingKeysReadEmptyAndAreNotAdded)
{
    const QString key = QStringLiteral("NoSuchKey");
    EXPECT_FALSE(config->getConfigBool(key));
    EXPECT_EQ(config->getConfigString(key), QString());
    EXPECT_EQ(config->getConfigInt(key), 0);
    EXPECT_EQ(config->getConfigInt64(key), 0);
    EXPECT_TRUE(config->getConfigByteArray(key).isEmpty());
    EXPECT_FALSE(config->getConfigSize(key).isValid());
    EXPECT_FALSE(config->configs.contains(key));
}

TEST_F(ConfigerTest, ConversionsFollowQtRules)
{
    struct Case { const char *key; QVariant stored; int asInt; bool asBool; QString asText; };
    const Case cases[] = {
        {"T_NumericText", QStringLiteral("42"), 42, true, QStringLiteral("42")},
        {"T_Word", QStringLiteral("abc"), 0, true, QStringLiteral("abc")},
        {"T_TrueText", QStringLiteral("true"), 0, true, QStringLiteral("true")},
        {"T_FalseText", QStringLiteral("false"), 0, false, QStringLiteral("false")},
        {"T_Int", 7, 7, true, QStringLiteral("7")},
        {"T_Zero", 0, 0, false, QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        config->configs[QLatin1String(c.key)].value = c.stored;
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config->getConfigInt(QLatin1String(c.key)), c.asInt);
        EXPECT_EQ(config->getConfigBool(QLatin1String(c.key)), c.asBool);
        EXPECT_EQ(config->getConfigString(QLatin1String(c.key)), c.asText);
    }
}

TEST_F(ConfigerTest, BoundGetterWinsOverStoredValue)
{
    ConfigEntry &entry = config->configs[QStringLiteral("T_Bound")];
    entry.value = 1;
    entry.getter = [] { return QVariant(99); };
    EXPECT_EQ(config->getConfigInt(QStringLiteral("T_Bound")), 99);
    EXPECT_EQ(config->getConfigInt64(QStringLiteral("T_Bound")), 99);
}

TEST_F(ConfigerTest, EnumerationAndSizeGetters)
{
    config->configs[QStringLiteral("T_Layout")].value = QVariant::fromValue(TestLayout::Large);
    EXPECT_EQ(config->getConfigValue<TestLayout>(QStringLiteral("T_Layout")), TestLayout::Large);
    config->configs[QStringLiteral("T_LayoutNumber")].value = 1;
    EXPECT_EQ(config->getConfigValue<TestLayout>(QStringLiteral("T_LayoutNumber")), TestLayout::Small);
    EXPECT_EQ(config->getConfigValue<TestLayout>(QStringLiteral("T_Missing")), TestLayout::List);
    config->configs[QStringLiteral("T_Size")].value = QSize(1280, 720);
    EXPECT_EQ(config->getConfigSize(QStringLiteral("T_Size")), QSize(1280, 720));
    // "PPTDefaultResolution" has no default: missing, it reads as no size ("默认")
    EXPECT_FALSE(config->getConfigSize(QStringLiteral("PPTDefaultResolution")).isValid());
}

TEST_F(ConfigerTest, SettingsPersistButRuntimeKeysDoNot)
{
    QStringList announced;
    QObject listener;
    QObject::connect(config, &ZConfiger::configChanged, &listener, [&](const QStringList &keys) { announced += keys; });
    config->setConfigValue(QStringLiteral("FPS"), 30);
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    // The switch detector's flag changes at every switch and stays in memory as well
    config->setConfigValue(QStringLiteral("Config::bKeepSubtileTopLevel"), false);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("FPS"), QStringLiteral("RT_Locked"),
                                      QStringLiteral("Config::bKeepSubtileTopLevel")}));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("RT_Locked")));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("Config::bKeepSubtileTopLevel")));

    QSettings file(config->settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("FPS")).toInt(), 30);
    EXPECT_FALSE(file.contains(QStringLiteral("RT_Locked")));
    EXPECT_FALSE(file.contains(QStringLiteral("Config::bKeepSubtileTopLevel")));

    // A fresh load sees the stored setting with the default's type
    config->loadConfig();
    EXPECT_EQ(config->configs.value(QStringLiteral("FPS")).value.userType(), int(QMetaType::Int));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("FPS")), 30);
}

// The same value again leaves the file as it is (each write replaced it, a new inode, and waited
// for the disk); a new value is written at once
TEST_F(ConfigerTest, AnUnchangedValueIsNotWrittenAgain)
{
    const QString path = config->settingsFilePath();
    auto inode = [&path] { return fileInode(path); };
    config->setConfigValue(QStringLiteral("Volume"), 40);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    config->setConfigValue(QStringLiteral("Volume"), 40);
    EXPECT_EQ(inode(), first) << "the file was replaced for an unchanged value";
    EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), 40);

    config->setConfigValue(QStringLiteral("Volume"), 41);
    EXPECT_NE(inode(), first);
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Volume")).toInt(), 41);
}

// A value flipped for an operation and put back is announced but never reaches the file
TEST_F(ConfigerTest, TransientValuesStayInMemory)
{
    const QString path = config->settingsFilePath();
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 700);
    const ino_t before = fileInode(path);
    ASSERT_NE(before, ino_t(0));
    QStringList announced;
    QObject listener;
    QObject::connect(config, &ZConfiger::configChanged, &listener, [&](const QStringList &keys) { announced += keys; });

    config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("SwitchEffLen")), 0);
    // What another process (or this one after a crash) would read: the user's value
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("SwitchEffLen")).toInt(), 700);
    config->setTransientValue(QStringLiteral("SwitchEffLen"), 700);
    EXPECT_EQ(announced, (QStringList{QStringLiteral("SwitchEffLen"), QStringLiteral("SwitchEffLen")}));
    EXPECT_EQ(fileInode(path), before) << "the file was replaced for a transient value";

    // A real change afterwards is written as always
    config->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("SwitchEffLen")).toInt(), 0);
}

// While writes are held, values wait in memory; the last release writes once, and only what the
// file does not hold
TEST_F(ConfigerTest, HeldWritesReachTheFileOnceAtTheLastRelease)
{
    const QString path = config->settingsFilePath();
    config->setConfigValue(QStringLiteral("Volume"), 60);
    config->setConfigValue(QStringLiteral("Mute"), false);
    const ino_t before = fileInode(path);
    auto stored = [&path](const char *key) { return QSettings(path, QSettings::IniFormat).value(QLatin1String(key)); };

    struct Case { const char *name; QVariant volume; QVariant mute; bool written; };
    const Case cases[] = {
        // set and put back during the hold: the file stays as it was
        {"flipped back", 60, false, false},
        // changed: written at the release
        {"changed", 35, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ino_t start = fileInode(path);
        {
            const ZConfigWriteHold outer;
            config->setConfigValue(QStringLiteral("Volume"), 0);
            config->setConfigValue(QStringLiteral("Mute"), !c.mute.toBool());
            {
                const ZConfigWriteHold inner;
                config->setConfigValue(QStringLiteral("Mute"), c.mute);
            }
            config->setConfigValue(QStringLiteral("Volume"), c.volume);
            EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), c.volume.toInt());
            EXPECT_EQ(fileInode(path), start) << "written before the last release";
        }
        EXPECT_EQ(fileInode(path) != start, c.written);
        EXPECT_EQ(stored("Volume").toInt(), c.volume.toInt());
        EXPECT_EQ(stored("Mute").toBool(), c.mute.toBool());
    }
    EXPECT_NE(fileInode(path), before);

    // A release without a hold does nothing; writes are direct again
    config->releaseWrites();
    config->setConfigValue(QStringLiteral("Volume"), 36);
    EXPECT_EQ(stored("Volume").toInt(), 36);
}

TEST_F(ConfigerTest, PasswordsAreStoredHashed)
{
    const QString key = QStringLiteral("ZorvanePassword");
    config->setConfigValue(key, QStringLiteral("s3cret"));
    const QString stored = config->getConfigString(key);
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(config->checkPassword(key, QStringLiteral("s3cret")));
    EXPECT_FALSE(config->checkPassword(key, QStringLiteral("S3cret")));

    QFile raw(config->settingsFilePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("s3cret"));
}

TEST_F(ConfigerTest, ClearTextPasswordFromOlderSettingsIsRewrittenHashed)
{
    {
        QSettings file(config->settingsFilePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("AioDemandMgrPwd"), QStringLiteral("kiosk123"));
        file.sync();
    }
    config->loadConfig();
    EXPECT_TRUE(config->checkPassword(QStringLiteral("AioDemandMgrPwd"), QStringLiteral("kiosk123")));
    QSettings file(config->settingsFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(file.value(QStringLiteral("AioDemandMgrPwd")).toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
}

TEST_F(ConfigerTest, PathGettersLiveUnderPrivateXdgFolders)
{
    const QString root = zvtest::privateRoot();
    for (const QString &path : {ZConfiger::getAppDataPath(), ZConfiger::getDefaultMsgLogPath(),
                                ZConfiger::getAppDataDumpPath(), ZConfiger::getKVPicPath(),
                                ZConfiger::getDefaultRemotePath(), ZConfiger::getProjectBinaryPath(),
                                ZConfiger::getUserDocumentPath()}) {
        EXPECT_TRUE(path.startsWith(root)) << qPrintable(path);
        EXPECT_TRUE(QFileInfo(path).isDir()) << qPrintable(path);
    }
    EXPECT_TRUE(config->settingsFilePath().startsWith(root));
}
