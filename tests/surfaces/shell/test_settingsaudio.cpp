// The audio settings page: the engine mixer's output devices as the choices of the three cards.
#include <gtest/gtest.h>

#include <QComboBox>

#include <algorithm>

#include "engine/core/izorvaneaudiomixer.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"

namespace settingsaudiotest {

struct Device
{
    QString name;
    bool isDefault = false;
};

class AudioPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        savedExe = config->getConfigString(QStringLiteral("ExeName"));
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("AudioMode"), 0);
        for (int k = 1; k <= 3; ++k) {
            config->setConfigValue(indexKey(k), 0);
            config->setConfigValue(nameKey(k), QString());
        }
        ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
        hasDefault = mixer->hasDefaultDevice();
        for (int i = 0; i < mixer->deviceCount(); ++i) {
            AUDIO_DEVICE_INFO info;
            ASSERT_TRUE(mixer->deviceInfo(i, info)) << i;
            devices.append({QString::fromUtf16(info.name ? info.name : u""), info.isDefault != 0});
            ZAudioMixerManager::freeDeviceInfo(info);
        }
        // The engine lists the sound driver's output devices; this machine's driver has one at least
        ASSERT_FALSE(devices.isEmpty());
        firstDevice = hasDefault ? 2 : 1;
    }
    void TearDown() override { config->setConfigValue(QStringLiteral("ExeName"), savedExe); }

    static QString indexKey(int card) { return QStringLiteral("SoundCard%1Index").arg(card); }
    static QString nameKey(int card) { return QStringLiteral("SoundCard%1Name").arg(card); }
    static QStringList items(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static QVariantMap collect(ZGlobalAudioSet &page)
    {
        QVariantMap settings;
        page.getChangedSettings(settings);
        return settings;
    }

    ZConfiger *config = nullptr;
    QString savedExe;
    QList<Device> devices;
    bool hasDefault = false;
    int firstDevice = 1;
};

TEST_F(AudioPageTest, ListsNoneTheDefaultAndEveryDeviceAndReportsNoneWhenNothingIsStored)
{
    ZGlobalAudioSet page;
    QStringList expected{QStringLiteral("无")};
    if (hasDefault)
        expected << QStringLiteral("默认");
    for (const Device &device : devices)
        expected << device.name;
    for (int card = 0; card < 3; ++card) {
        EXPECT_EQ(items(page.cardBox(card)), expected) << card;
        EXPECT_EQ(page.cardBox(card)->currentIndex(), 0) << card;
    }
    EXPECT_EQ(page.modeBox()->currentText(), QStringLiteral("单音频"));
    QVariantMap none;
    for (int k = 1; k <= 3; ++k) {
        none.insert(indexKey(k), -100);
        none.insert(nameKey(k), QStringLiteral("无"));
    }
    EXPECT_EQ(collect(page), none);
}

TEST_F(AudioPageTest, ChosenEntriesAreStoredByMixerIndexAndPlainName)
{
    const int last = devices.size() - 1;
    config->setConfigValue(indexKey(1), -100);
    config->setConfigValue(nameKey(1), QStringLiteral("无"));
    config->setConfigValue(indexKey(2), last);
    config->setConfigValue(nameKey(2), devices.last().name);
    config->setConfigValue(indexKey(3), -100);
    config->setConfigValue(nameKey(3), QStringLiteral("无"));
    ZGlobalAudioSet page;
    const QString shownLast = devices.last().name + (devices.last().isDefault ? QStringLiteral("-默认") : QString());
    EXPECT_EQ(page.cardBox(1)->currentText(), shownLast) << "the stored device, marked when it is the default";
    EXPECT_EQ(page.cardBox(2)->currentIndex(), 0);

    page.cardBox(0)->setCurrentIndex(firstDevice);
    page.cardBox(2)->setCurrentIndex(firstDevice);
    page.cardBox(2)->setCurrentIndex(0); // changed and changed back
    page.modeBox()->setCurrentIndex(1);
    QVariantMap expected{{indexKey(1), 0}, {nameKey(1), devices.first().name}, {QStringLiteral("AudioMode"), 1}};
    EXPECT_EQ(collect(page), expected) << "the stored second card and the untouched third are not reported";

    if (hasDefault) {
        page.cardBox(0)->setCurrentIndex(1);
        expected[indexKey(1)] = -1;
        expected[nameKey(1)] = QStringLiteral("默认");
        EXPECT_EQ(collect(page), expected);
    }
}

TEST_F(AudioPageTest, TheDefaultDeviceIsMarkedOnlyWhereACardStoresIt)
{
    const int stored = std::min<int>(devices.size(), 3);
    for (int i = 0; i < stored; ++i) {
        config->setConfigValue(indexKey(i + 1), i);
        config->setConfigValue(nameKey(i + 1), devices.at(i).name);
    }
    ZGlobalAudioSet page;
    for (int i = 0; i < devices.size(); ++i) {
        const bool marked = devices.at(i).isDefault && i < stored;
        EXPECT_EQ(page.cardBox(0)->itemText(firstDevice + i),
                  devices.at(i).name + (marked ? QStringLiteral("-默认") : QString()))
            << i;
    }
    // The plain name is what the store keeps: a card showing its stored device reports nothing
    const QVariantMap changed = collect(page);
    for (int k = 0; k < stored; ++k) {
        EXPECT_EQ(page.cardBox(k)->currentIndex(), firstDevice + k) << k;
        EXPECT_FALSE(changed.contains(indexKey(k + 1))) << k;
        EXPECT_FALSE(changed.contains(nameKey(k + 1))) << k;
    }
}

TEST_F(AudioPageTest, AStoredNameNoDeviceCarriesShowsNone)
{
    config->setConfigValue(indexKey(1), 4);
    config->setConfigValue(nameKey(1), QStringLiteral("USB Audio gone"));
    config->setConfigValue(indexKey(2), -100);
    config->setConfigValue(nameKey(2), QStringLiteral("无"));
    config->setConfigValue(indexKey(3), -100);
    config->setConfigValue(nameKey(3), QStringLiteral("无"));
    ZGlobalAudioSet page;
    EXPECT_EQ(page.cardBox(0)->currentText(), QStringLiteral("无"));
    EXPECT_EQ(collect(page), (QVariantMap{{indexKey(1), -100}, {nameKey(1), QStringLiteral("无")}}));
}

TEST_F(AudioPageTest, TheDisplayProgramHidesTheModeAndReportsAModeOutsideTheList)
{
    struct Case
    {
        const char *exe;
        int storedMode;
        bool rowShown;
        QVariant reported;
    };
    const Case cases[] = {{"Zorvane", 1, true, QVariant()},
                          {"Display", 1, false, QVariant()},
                          {"Display", 5, false, QVariant(0)},
                          {"Zorvane", -1, true, QVariant(0)}};
    for (const Case &c : cases) {
        config->setConfigValue(QStringLiteral("ExeName"), QString::fromLatin1(c.exe));
        config->setConfigValue(QStringLiteral("AudioMode"), c.storedMode);
        ZGlobalAudioSet page;
        EXPECT_EQ(!page.modeRow()->isHidden(), c.rowShown) << c.exe << c.storedMode;
        EXPECT_EQ(collect(page).value(QStringLiteral("AudioMode")), c.reported) << c.exe << c.storedMode;
    }
}

} // namespace settingsaudiotest
