#include "showfixture.h"
#include "zvchangerecord.h"
#include "model/media/st_mediainfostru.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zshowengine.h"
#include "base/core/zmsgengine.h"
#include "zvsettingschange.h"

#include <QComboBox>

using namespace showtest;

namespace {
QBitArray bitsOf(int size, std::initializer_list<int> set)
{
    QBitArray bits(size);
    for (int i : set)
        bits.setBit(i);
    return bits;
}
} // namespace

class AudioRouting : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue("SoundCard1Index", 3);
        config->setConfigValue("SoundCard2Index", 7);
        config->setConfigValue("SoundCard3Index", -100);
        // Devices 3 and 7 of the engine's mixer: stereo and eight channels.
        engine->mixer.deviceChannels = {2, 2, 2, 2, 2, 2, 2, 8};
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue("AudioMode", 0);
        ShowTest::TearDown();
    }
    // The fixture's devices and cards again, after a test that changed them
    void restoreDevices()
    {
        ZConfiger *config = ZConfiger::instance();
        engine->mixer.unreadable.clear();
        engine->mixer.deviceNames.clear();
        engine->mixer.deviceChannels = {2, 2, 2, 2, 2, 2, 2, 8};
        config->setConfigValue("SoundCard1Index", 3);
        config->setConfigValue("SoundCard2Index", 7);
        config->setConfigValue("SoundCard3Index", -100);
        mixer->closeAllOutputs();
    }
    ZProgramFileItemBase *withChannels(int channels)
    {
        ZMediaItemBase *item = makeMedia(MT_Video, "v");
        item->info().iSoundChannelNum = channels;
        return place(layer, item);
    }
};

TEST_F(AudioRouting, DefaultRoutingFollowsTheCard)
{
    const struct
    {
        int mediaChannels;
        int card;
        int size;
        std::initializer_list<int> bits;
    } cases[] = {
        {2, 0, 4, {0, 3}}, {2, 1, 16, {0, 9}}, {6, 0, 12, {0, 3}}, {2, 2, 0, {}}, {0, 1, 0, {}},
    };
    for (const auto &c : cases) {
        ZProgramFileItemBase *file = withChannels(c.mediaChannels);
        file->setSoundCard(c.card, false);
        EXPECT_EQ(file->soundCard(), c.card);
        EXPECT_EQ(file->soundChannels(), bitsOf(c.size, c.bits)) << c.mediaChannels << " on card " << c.card;
        EXPECT_TRUE(mixer->hasItem(file));
        EXPECT_EQ(mixer->itemDevice(file), QList<int>({3, 7, -100}).at(c.card)) << "card 3 is listed under none";
    }
}

TEST_F(AudioRouting, StoredMatricesAreFittedToTheCard)
{
    ZProgramFileItemBase *file = withChannels(2);
    file->setSoundCard(0, false);
    file->setSoundChannels(bitsOf(4, {1, 2}), false);
    EXPECT_EQ(mixer->itemChannels(file), bitsOf(4, {1, 2}));
    EXPECT_EQ(file->channelMaskFor(1, true), bitsOf(16, {1, 8})) << "the swap stays, no defaults added";

    file->setSoundChannels(bitsOf(4, {1}), false);
    EXPECT_EQ(file->channelMaskFor(1, true), bitsOf(16, {1, 9})) << "the empty row gets its diagonal";
    EXPECT_EQ(file->channelMaskFor(1, false), bitsOf(16, {1}));

    ZProgramFileItemBase *six = withChannels(6);
    six->setSoundCard(0, false);
    EXPECT_EQ(six->channelMaskFor(1, true), bitsOf(48, {0, 9, 18, 27, 36, 45}));
    EXPECT_EQ(six->fitChannelMatrix(1, bitsOf(4, {1, 2}), 2, true), bitsOf(48, {1, 8, 18, 27, 36, 45}));
    EXPECT_TRUE(withChannels(0)->fitChannelMatrix(1, bitsOf(4, {0}), 2, true).isEmpty());
}

TEST_F(AudioRouting, ClonesTakeCardAndChannels)
{
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    live->info().iSoundChannelNum = 2;
    auto clone = [&] {
        ZDataPack pack = filePack(live, rectAt(0, 0, 10, 10));
        pack.setValue("cloneID", "{g}");
        return layer->createFileItem(pack, nullptr, true);
    };
    ZProgramFileItemBase *a = clone();
    ZProgramFileItemBase *b = clone();
    a->setSoundCard(1, true);
    EXPECT_EQ(b->soundCard(), 1);
    a->setSoundChannels(bitsOf(16, {1, 8}), true);
    EXPECT_EQ(b->soundChannels(), bitsOf(16, {1, 8}));
}

TEST_F(AudioRouting, SingleAudioModeKeepsOneSourcePerProgram)
{
    ZProgramFileItemBase *first = withChannels(2);
    first->setAudioEnabled(true, false);
    ZProgramFileItemBase *second = withChannels(2);
    second->setAudioEnabled(true, false);

    ZConfiger::instance()->setConfigValue("AudioMode", 1);
    second->applySingleAudioRule(second);
    EXPECT_TRUE(second->isAudioEnabled()) << "multiple audio keeps both";

    ZConfiger::instance()->setConfigValue("AudioMode", 0);
    second->applySingleAudioRule(second);
    EXPECT_FALSE(second->isAudioEnabled());
    EXPECT_TRUE(first->isAudioEnabled());
}

TEST_F(AudioRouting, OpeningReappliesAndClosingDropsTheBinding)
{
    ZProgramFileItemBase *file = withChannels(2);
    file->setSoundCard(1, false);
    file->setSoundChannels(bitsOf(16, {1}), false);
    mixer->unbindItemAudio(file);
    file->setPlayState(PS_OPENED);
    EXPECT_TRUE(mixer->hasItem(file));
    EXPECT_EQ(mixer->itemChannels(file), bitsOf(16, {1})) << "a matrix of the card's size is kept as stored";
    file->setPlayState(PS_CLOSED);
    EXPECT_FALSE(mixer->hasItem(file));
}

TEST_F(AudioRouting, CardsAndTheirChannelsComeFromTheEnginesMixer)
{
    ZConfiger *config = ZConfiger::instance();
    EXPECT_EQ(mixer->soundCardChannelCount(0), 2);
    EXPECT_EQ(mixer->soundCardChannelCount(1), 8);
    EXPECT_EQ(mixer->soundCardChannelCount(2), 0) << "no device";
    config->setConfigValue("SoundCard3Index", -1);
    EXPECT_EQ(mixer->soundCardChannelCount(2), 2) << "the default device";
    config->setConfigValue("SoundCard3Index", 9);
    EXPECT_EQ(mixer->soundCardChannelCount(2), 0) << "a device the mixer does not list";

    // Another engine brings its own devices.
    recording::Engine other(&log);
    other.mixer.deviceChannels = {6};
    ZShowEngine::setPlayer(&other);
    config->setConfigValue("SoundCard1Index", 0);
    EXPECT_EQ(mixer->soundCardChannelCount(0), 6);
    ZShowEngine::setPlayer(nullptr);
    EXPECT_EQ(mixer->soundCardChannelCount(0), 0) << "no engine, no mixer";
    ZShowEngine::setPlayer(engine.get());
    config->setConfigValue("SoundCard1Index", 3);
}

// At start each stored card is checked against the devices: a pair that no longer matches becomes
// none (written back), and all none makes card 1 the default device
TEST_F(AudioRouting, StartUpChecksTheStoredCards)
{
    ZConfiger *config = ZConfiger::instance();
    const QString none = QStringLiteral("无");
    const QString byDefault = QStringLiteral("默认");
    const struct Card
    {
        int index;
        QString name;
    } kept{-100, none};
    const struct
    {
        const char *what;
        QList<int> devices;
        Card stored[3];
        Card after[3];
    } cases[] = {
        {"first start: nothing stored", {2, 2}, {{0, ""}, {0, ""}, {0, ""}}, {{-1, byDefault}, kept, kept}},
        {"names match", {2, 2, 8}, {{1, "USB"}, {2, "Line"}, {-1, byDefault}}, {{1, "USB"}, {2, "Line"}, {-1, byDefault}}},
        {"devices renumbered", {2, 2, 8}, {{2, "USB"}, {1, "Line"}, {-100, none}}, {{-1, byDefault}, kept, kept}},
        {"a device gone", {2, 2}, {{1, "USB"}, {2, "Line"}, {-100, none}}, {{1, "USB"}, kept, kept}},
        {"none keeps none", {2, 2}, {{-100, none}, {1, "USB"}, {-100, "x"}}, {kept, {1, "USB"}, kept}},
        {"no device at all", {}, {{-1, byDefault}, {0, "HDMI"}, {-100, none}}, {kept, kept, kept}},
    };
    for (const auto &c : cases) {
        engine->mixer.deviceChannels = c.devices;
        engine->mixer.deviceNames = QStringList{QStringLiteral("HDMI"), QStringLiteral("USB"), QStringLiteral("Line")};
        for (int k = 0; k < 3; ++k) {
            config->setConfigValue(QStringLiteral("SoundCard%1Index").arg(k + 1), c.stored[k].index);
            config->setConfigValue(QStringLiteral("SoundCard%1Name").arg(k + 1), c.stored[k].name);
        }
        mixer->closeAllOutputs();
        engine->mixer.streams.clear();
        mixer->initOutputs();
        QList<int> opened;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(config->getConfigInt(QStringLiteral("SoundCard%1Index").arg(k + 1)), c.after[k].index)
                << c.what << " card " << k + 1;
            EXPECT_EQ(config->getConfigString(QStringLiteral("SoundCard%1Name").arg(k + 1)), c.after[k].name)
                << c.what << " card " << k + 1;
            if (c.after[k].index != -100 && !opened.contains(c.after[k].index))
                opened << c.after[k].index;
        }
        EXPECT_EQ(engine->mixer.streams, opened) << c.what << ": one stream per used card";
    }
    restoreDevices();
}

TEST_F(AudioRouting, StartUpOpensTheStreamsMutedAndAtTheVolume)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("Mute", true);
    config->setConfigValue("Volume", 40);
    engine->mixer.deviceNames = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                            QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                                            QStringLiteral("G"), QStringLiteral("H")};
    config->setConfigValue("SoundCard1Name", QStringLiteral("D"));
    config->setConfigValue("SoundCard2Name", QStringLiteral("D"));
    config->setConfigValue("SoundCard2Index", 3);
    log.clear();
    mixer->initOutputs();
    EXPECT_EQ(log.count("mixer.OutputStreamOpen(3)"), 1) << "two cards on one device share its stream";
    EXPECT_EQ(log.count("mixer.OutputSetMute(3,1)"), 1);
    EXPECT_EQ(log.count("mixer.OutputSetVolume(3,40)"), 1);
    EXPECT_EQ(log.count("mixer.OutputStreamOpen(-100)"), 0) << "none opens nothing";
    EXPECT_EQ(mixer->soundCardChannelCount(1), 2);

    mixer->applyVolume(55);
    EXPECT_EQ(log.count("mixer.OutputSetVolume(3,55)"), 1);
    EXPECT_EQ(log.count("mixer.OutputSetVolume(-100,55)"), 0);

    // The display variant stays silent while the kiosk page is shown
    const QString exe = config->getConfigString("ExeName");
    const struct
    {
        const char *exe;
        bool kiosk;
        bool asked;
        int sent;
    } mutes[] = {{"Display", true, false, 1}, {"Display", false, false, 0}, {"Zorvane", true, false, 0},
                 {"Zorvane", false, true, 1}};
    for (const auto &m : mutes) {
        config->setConfigValue("ExeName", QString::fromLatin1(m.exe));
        config->setConfigValue("RT_VisibleClickPlayPage", m.kiosk);
        log.clear();
        mixer->applyMute(m.asked);
        EXPECT_EQ(log.calls, QStringList{QStringLiteral("mixer.OutputSetMute(3,%1)").arg(m.sent)})
            << m.exe << " kiosk " << m.kiosk << " asked " << m.asked;
    }
    config->setConfigValue("ExeName", exe);
    config->setConfigValue("RT_VisibleClickPlayPage", false);
    config->setConfigValue("Mute", false);
    config->setConfigValue("SoundCard1Name", QString());
    config->setConfigValue("SoundCard2Name", QString());
    config->setConfigValue("SoundCard1Index", 3);
    config->setConfigValue("SoundCard2Index", 7);
    engine->mixer.deviceNames.clear();
    mixer->closeAllOutputs();
}

// A changed card (message 1102) moves its items to the new device's stream and closes the old one
// once nothing uses it; a device already open for another card is shared, not opened twice
TEST_F(AudioRouting, AChangedCardMovesItsItemsAndClosesTheUnusedStream)
{
    ZConfiger *config = ZConfiger::instance();
    engine->mixer.deviceNames = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                            QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                                            QStringLiteral("G"), QStringLiteral("H")};
    config->setConfigValue("SoundCard1Name", QStringLiteral("D"));
    config->setConfigValue("SoundCard2Name", QStringLiteral("H"));
    mixer->initOutputs();
    ASSERT_EQ(engine->mixer.streams, QList<int>({3, 7}));
    ZProgramFileItemBase *first = withChannels(2);
    ZProgramFileItemBase *second = withChannels(2);
    first->setSoundCard(0, false);
    second->setSoundCard(1, false);
    second->setSoundChannels(bitsOf(16, {1, 8}), false);
    const QString secondCore = recording::nameOf(second->coreObj());
    ASSERT_EQ(engine->mixer.boundDevice.value(secondCore), 7);

    log.clear();
    config->setConfigValue("SoundCard2Index", 3);
    zvtest::changeSettings({{QStringLiteral("Volume"), config->configVariant(QStringLiteral("Volume"))}});
    EXPECT_TRUE(log.calls.isEmpty()) << "other keys change nothing";
    zvtest::changeSettings({{QStringLiteral("SoundCard2Index"), 3}});
    EXPECT_EQ(log.count("mixer.OutputStreamOpen(3)"), 0) << "card 1's stream is shared";
    EXPECT_EQ(engine->mixer.boundDevice.value(secondCore), 3);
    EXPECT_EQ(engine->mixer.routes.value(secondCore), "0>1,1>0") << "the routing is kept where it fits";
    EXPECT_EQ(second->soundChannels(), bitsOf(4, {1, 2}));
    EXPECT_EQ(log.count("mixer.OutputStreamClose(7)"), 1) << "the old device's stream closes";
    EXPECT_EQ(mixer->streamIndexes().contains(7), false);
    EXPECT_EQ(mixer->itemDevice(first), 3);

    // A card set to none lists its items under none and binds nothing
    zvtest::changeSettings({{QStringLiteral("SoundCard2Index"), -100}});
    EXPECT_EQ(mixer->itemDevice(second), -100);
    EXPECT_FALSE(engine->mixer.routes.contains(secondCore));
    EXPECT_EQ(log.count("mixer.OutputStreamClose(3)"), 0) << "card 1 still uses the stream";
    config->setConfigValue("SoundCard2Index", 7);
    config->setConfigValue("SoundCard1Name", QString());
    config->setConfigValue("SoundCard2Name", QString());
    engine->mixer.deviceNames.clear();
    mixer->closeAllOutputs();
}

// A deleted item (message 1261) cancels its object's binding only when no other item of that card
// uses the object
TEST_F(AudioRouting, ADeletedItemUnbindsItsObjectOnlyWhenNoOtherItemUsesIt)
{
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    live->info().iSoundChannelNum = 2;
    ZProgramFileItemBase *a = place(layer, live);
    ZProgramFileItemBase *b = place(layer, live);
    ASSERT_EQ(a->coreObj(), b->coreObj());
    const QString core = recording::nameOf(a->coreObj());
    a->setSoundCard(0, false);
    b->setSoundCard(0, false);
    // The later bound routing is the object's
    a->setSoundChannels(bitsOf(4, {1, 2}), false);
    EXPECT_EQ(engine->mixer.routes.value(core), "0>1,1>0");
    b->setSoundChannels(bitsOf(4, {0}), false);
    EXPECT_EQ(engine->mixer.routes.value(core), "0>0");

    // Deleted from its layer, which tells of it (1261) before the item goes
    ASSERT_TRUE(layer->removeFileItem(a, true));
    EXPECT_FALSE(mixer->hasItem(a));
    EXPECT_TRUE(engine->mixer.routes.contains(core)) << "b still plays the object";
    log.clear();
    ASSERT_TRUE(layer->removeFileItem(b, true));
    EXPECT_FALSE(mixer->hasItem(b));
    EXPECT_EQ(log.count("mixer.InputCancelBind:" + core + "()"), 1);
    ZProgramFileItemBase *unlisted = place(layer, live);
    ASSERT_FALSE(mixer->hasItem(unlisted));
    ASSERT_TRUE(layer->removeFileItem(unlisted, true));
    EXPECT_EQ(log.count("mixer.InputCancelBind:" + core + "()"), 1) << "an unlisted item changes nothing";
}

TEST_F(AudioRouting, BindingsReachTheEngine)
{
    ZConfiger::instance()->setConfigValue("Mute", true);
    ZConfiger::instance()->setConfigValue("Volume", 70);
    ZProgramFileItemBase *file = withChannels(2);
    const QString core = recording::nameOf(file->coreObj());
    log.clear();
    file->setSoundCard(0, false);
    EXPECT_EQ(engine->mixer.streams, QList<int>{3}) << "the card's stream opens on first use";
    EXPECT_EQ(log.count("mixer.OutputSetMute(3,1)"), 1);
    EXPECT_EQ(log.count("mixer.OutputSetVolume(3,70)"), 1);
    EXPECT_EQ(engine->mixer.boundDevice.value(core), 3);
    EXPECT_EQ(engine->mixer.routes.value(core), "0>0,1>1");

    file->setSoundChannels(bitsOf(4, {1, 2}), false);
    EXPECT_EQ(engine->mixer.routes.value(core), "0>1,1>0");

    file->setSoundCard(1, false);
    EXPECT_EQ(engine->mixer.boundDevice.value(core), 7);
    EXPECT_EQ(engine->mixer.routes.value(core), "0>0,1>1") << "a new card starts from its own routing";
    EXPECT_EQ(log.count("mixer.OutputSetMute(7,1)"), 1);
    file->setSoundCard(0, false);
    EXPECT_EQ(log.count("mixer.OutputStreamOpen(3)"), 1) << "an open stream is used again";

    // Two holders of one object on one card: the object stays bound until both leave.
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    live->info().iSoundChannelNum = 2;
    ZProgramFileItemBase *a = place(layer, live);
    ZProgramFileItemBase *b = place(layer, live);
    ASSERT_EQ(a->coreObj(), b->coreObj());
    const QString liveCore = recording::nameOf(a->coreObj());
    a->setSoundCard(0, false);
    b->setSoundCard(0, false);
    mixer->unbindItemAudio(a);
    EXPECT_TRUE(engine->mixer.routes.contains(liveCore));
    mixer->unbindItemAudio(b);
    EXPECT_FALSE(engine->mixer.routes.contains(liveCore));

    ZConfiger::instance()->setConfigValue("Mute", false);
}

TEST_F(AudioRouting, AStoredMatrixSurvivesOpeningAndIsDroppedOnAChangedCard)
{
    ZProgramFileItemBase *file = withChannels(2);
    zvtest::changeRecord(file)->soundCard = 0;
    zvtest::changeRecord(file)->soundChannelArray = bitsOf(4, {1, 2});
    const QString core = recording::nameOf(file->coreObj());
    reportFileState(file, PS_OPENED);
    EXPECT_EQ(file->soundChannels(), bitsOf(4, {1, 2}));
    EXPECT_EQ(engine->mixer.routes.value(core), "0>1,1>0");

    file->setSoundCard(1, false);
    EXPECT_EQ(file->soundChannels(), bitsOf(16, {0, 9}));
    EXPECT_EQ(engine->mixer.routes.value(core), "0>0,1>1");
}

TEST_F(AudioRouting, AChangedOrReopenedObjectIsUnbound)
{
    ZProgramFileItemBase *file = withChannels(2);
    file->setSoundCard(0, false);
    const QString first = recording::nameOf(file->coreObj());
    ASSERT_TRUE(mixer->hasItem(file));

    EXPECT_TRUE(file->reopen());
    EXPECT_FALSE(mixer->hasItem(file)) << "reopening drops the binding";
    EXPECT_FALSE(engine->mixer.routes.contains(first));
    reportFileState(file, PS_OPENED);
    EXPECT_TRUE(mixer->hasItem(file)) << "the open binds again";

    ASSERT_TRUE(file->replaceNewCore());
    EXPECT_FALSE(mixer->hasItem(file)) << "a new engine object is not bound to the old one's stream";
    EXPECT_FALSE(engine->mixer.routes.contains(first));
    reportFileState(file, PS_OPENED);
    EXPECT_EQ(engine->mixer.routes.value(recording::nameOf(file->coreObj())), "0>0,1>1");
}

TEST_F(AudioRouting, LiveSourcesBindAgainWhileUnbound)
{
    for (int type : {int(MT_CaptureCard), int(MT_NDI)}) {
        ZMediaItemBase *source = makeMedia(type, "live");
        source->info().iSoundChannelNum = 2;
        ZProgramFileItemBase *file = place(layer, source);
        file->setSoundCard(0, false);
        file->setSoundChannels(bitsOf(4, {1, 2}), false);
        reportFileState(file, PS_OPENED);
        mixer->unbindItemAudio(file);
        for (int state : {int(PS_PLAYING), int(PS_PAUSED), int(PS_PLAY_COMPLETE)}) {
            reportFileState(file, state);
            EXPECT_TRUE(mixer->hasItem(file)) << type << " state " << state;
            EXPECT_EQ(mixer->itemChannels(file), bitsOf(4, {1, 2})) << "the stored bits are kept";
            mixer->unbindItemAudio(file);
        }
        reportFileState(file, PS_SEEK_COMPLETE);
        EXPECT_FALSE(mixer->hasItem(file)) << "other states leave it unbound";
    }
}

// The audio settings page leaves out a device whose record cannot be read; the devices after it are
// stored under their own index, which start-up then finds with their names
TEST_F(AudioRouting, TheSettingsPageKeepsEachDevicesIndexPastAnUnreadableRecord)
{
    ZConfiger *config = ZConfiger::instance();
    engine->mixer.deviceChannels = {2, 2, 2, 8};
    engine->mixer.deviceNames = QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                            QStringLiteral("D")};
    engine->mixer.unreadable = {1};
    for (int k = 1; k <= 3; ++k) {
        config->setConfigValue(QStringLiteral("SoundCard%1Index").arg(k), -100);
        config->setConfigValue(QStringLiteral("SoundCard%1Name").arg(k), QStringLiteral("无"));
    }
    {
        ZGlobalAudioSet page;
        QComboBox *box = page.cardBox(0);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        ASSERT_EQ(texts, (QStringList{QStringLiteral("无"), QStringLiteral("默认"), QStringLiteral("A"),
                                      QStringLiteral("C"), QStringLiteral("D")}));
        const struct
        {
            const char *name;
            int index;
        } picks[] = {{"A", 0}, {"C", 2}, {"D", 3}, {"默认", -1}, {"无", -100}};
        for (const auto &pick : picks) {
            box->setCurrentText(QString::fromUtf8(pick.name));
            QVariantMap settings;
            page.getChangedSettings(settings);
            EXPECT_EQ(settings.value(QStringLiteral("SoundCard1Index"), -100).toInt(), pick.index) << pick.name;
        }
        // Stored as chosen, D is found again at start-up under its index
        page.cardBox(0)->setCurrentText(QStringLiteral("D"));
        QVariantMap settings;
        page.getChangedSettings(settings);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
    }
    mixer->closeAllOutputs();
    engine->mixer.streams.clear();
    mixer->initOutputs();
    EXPECT_EQ(config->getConfigInt(QStringLiteral("SoundCard1Index")), 3);
    EXPECT_EQ(config->getConfigString(QStringLiteral("SoundCard1Name")), QStringLiteral("D"));
    EXPECT_EQ(engine->mixer.streams, QList<int>{3});
    restoreDevices();
}
