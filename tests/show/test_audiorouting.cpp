#include "showfixture.h"
#include "st_mediainfostru.h"
#include "zaudiomixermanager.h"
#include "zconfiger.h"
#include "zmediaitembase.h"
#include "zmediatypes.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zshowengine.h"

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
        EXPECT_EQ(mixer->hasItem(file), c.card != 2) << "a card of no device binds nothing";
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
    EXPECT_EQ(mixer->cardChannelCount(0), 2);
    EXPECT_EQ(mixer->cardChannelCount(1), 8);
    EXPECT_EQ(mixer->cardChannelCount(2), 0) << "no device";
    config->setConfigValue("SoundCard3Index", -1);
    EXPECT_EQ(mixer->cardChannelCount(2), 2) << "the default device";
    config->setConfigValue("SoundCard3Index", 9);
    EXPECT_EQ(mixer->cardChannelCount(2), 0) << "a device the mixer does not list";

    // Another engine brings its own devices.
    recording::Engine other(&log);
    other.mixer.deviceChannels = {6};
    ZShowEngine::setPlayer(&other);
    config->setConfigValue("SoundCard1Index", 0);
    EXPECT_EQ(mixer->cardChannelCount(0), 6);
    ZShowEngine::setPlayer(nullptr);
    EXPECT_EQ(mixer->cardChannelCount(0), 0) << "no engine, no mixer";
    ZShowEngine::setPlayer(engine.get());
    config->setConfigValue("SoundCard1Index", 3);
}

// At start the cards are found again by their stored names: a device that moved gets its new
// index; a gone device, no name, none and the default device keep what was stored
TEST_F(AudioRouting, SoundCardsAreMatchedByTheirNames)
{
    ZConfiger *config = ZConfiger::instance();
    engine->mixer.deviceNames = QStringList{QStringLiteral("HDMI"), QStringLiteral("USB 声卡"), QStringLiteral("Line")};
    const struct
    {
        QString name;
        int stored;
        int after;
    } cases[] = {{QStringLiteral("USB 声卡"), 5, 1}, {QStringLiteral("Line"), 2, 2}, {QStringLiteral("Gone"), 4, 4},
                 {QString(), 3, 3}, {QStringLiteral("HDMI"), -100, -100}, {QStringLiteral("HDMI"), -1, -1}};
    for (const auto &c : cases) {
        config->setConfigValue("SoundCard2Name", c.name);
        config->setConfigValue("SoundCard2Index", c.stored);
        mixer->matchSoundCards();
        EXPECT_EQ(config->getConfigInt("SoundCard2Index"), c.after) << c.name.toStdString() << " " << c.stored;
    }
    config->setConfigValue("SoundCard2Name", QString());
    config->setConfigValue("SoundCard2Index", 7);
    engine->mixer.deviceNames.clear();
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
    file->fileInfo()->soundCard = 0;
    file->fileInfo()->soundChannelArray = bitsOf(4, {1, 2});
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
