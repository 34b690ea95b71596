// The show model on the real video engine: a program with one file item made from a video made by
// the ffmpeg program opens, plays, seeks and pauses through libReelbox, and the file item follows
// the play states the engine reports.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "engine/core/ivideoplayercom.h"
#include "zvchangerecord.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "showfixture.h"
#include "model/media/st_mediainfostru.h"
#include "base/core/zdatapack.h"
#include "model/stage/zcanvasitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/stage/zstageitem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zshowengine.h"
#include "app/approot/zvideoplayerloader.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zglobalinitializer.h"
#include "base/core/zsafeobjectregistry.h"
#include <QBitArray>
#include "zvtestenv.h"

using namespace showtest;

namespace {

bool realEngineWait(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

class ShowRealEngine : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        clip = folder.filePath("clip.mp4");
        ASSERT_NO_FATAL_FAILURE(makeClip(clip, 4));

        loader = s_loader;
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->engine(), nullptr);
        ZShowEngine::setPlayer(loader->engine());
    }

    // A 160x120 clip at 25 frames a second with a tone, seconds long.
    static void makeClip(const QString &path, int seconds)
    {
        const QString duration = QString::number(seconds);
        QString output;
        ASSERT_TRUE(zvtest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=" + duration, "-f",
                                       "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + duration,
                                       "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "aac", "-shortest",
                                       path},
                                      &output, 60000))
            << output.toStdString();
    }

    // Shows the program's canvas on an output texture, as a stage's output does, so the engine
    // draws it.
    void showOnOutput(ZProgramItem *program)
    {
        IVideoPlayerCOM *engine = loader->engine();
        ZCanvasItem *canvas = program->renderCanvas();
        ASSERT_TRUE(canvas && canvas->renderTarget());
        ASSERT_EQ(engine->CreateRenderTarget(&outputTexture), S_OK);
        outputTexture->BindRealTexture();
        outputTexture->SetSize(320, 180);
        ASSERT_EQ(engine->CreateRenderItem(&outputItem), S_OK);
        const PointRect whole = rectAt(0, 0, 320, 180);
        ASSERT_EQ(outputItem->SetMedia(canvas->renderTarget(), &whole, outputTexture, &whole), S_OK);
        outputItem->SetVisible(1);
    }

    void TearDown() override
    {
        if (IVideoPlayerCOM *engine = loader ? loader->engine() : nullptr) {
            if (outputItem) {
                engine->RemoveRenderItem(outputItem);
                outputItem->Release();
            }
            if (outputTexture) {
                engine->RemoveRenderTarget(outputTexture);
                outputTexture->Release();
            }
        }
        container.clear();
        qDeleteAll(media);
        media.clear();
        QCoreApplication::sendPostedEvents();
        ZShowEngine::setPlayer(nullptr);
        ShowTest::TearDown();
    }

    ZMediaItemBase *clipMedia() { return clipMedia(clip, 4000); }
    ZMediaItemBase *clipMedia(const QString &path, int durationMs)
    {
        auto info = std::make_unique<st_MediaInfoStru>();
        info->type = MT_Video;
        info->name = "clip";
        info->path = path;
        info->duration = durationMs;
        info->width = 160;
        info->height = 120;
        info->aspect = 1.0f;
        info->region = rectAt(0, 0, 160, 120);
        auto *item = new showtest::FixtureMedia(std::move(info));
        media.append(item);
        return item;
    }

    QTemporaryDir folder;
    QString clip;
    // One engine for the suite, loaded as the application loads it and closed before the process
    // ends, so no engine thread outlives the objects it calls
    static void SetUpTestSuite() { s_loader = new ZVideoPlayerLoader(zvtest::binaryPath(QStringLiteral(REELBOX_LIBRARY))); }
    static void TearDownTestSuite()
    {
        delete s_loader;
        s_loader = nullptr;
    }
    static inline ZVideoPlayerLoader *s_loader = nullptr;
    ZVideoPlayerLoader *loader = nullptr;
    IZorvaneRenderTarget *outputTexture = nullptr;
    IZorvaneRenderItem *outputItem = nullptr;
};

TEST_F(ShowRealEngine, FileItemPlaysSeeksAndPausesOnTheProgramClock)
{
    output->setCanvasSize(QSize(320, 180));
    ZProgramItem *program = makeProgram("real", 1);
    ASSERT_NE(program, nullptr);
    program->createProgCoreObj();
    ASSERT_NE(program->coreObj(), nullptr) << "the engine made the program";
    program->open(output, true);
    showOnOutput(program);

    ZProgramFileItemBase *file = place(program->getLayer(0), clipMedia(), rectAt(0, 0, 160, 120));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->coreObj(), nullptr) << "the engine made the media object";
    EXPECT_TRUE(ZShowEngine::isFileObject(file->coreObj()));

    // Opened on the media object's own thread; the state reaches the file item through the loader
    ASSERT_TRUE(realEngineWait([&]() { return file->playState() == PS_OPENED || file->playState() >= PS_PAUSED; }))
        << "state " << file->playState();
    EXPECT_NE(file->playState(), PS_OPEN_FAILED);

    program->setDuration(program->getMinDuration());
    EXPECT_GE(program->play(ZShowEngine::correctClock()), 0);
    ASSERT_TRUE(realEngineWait([&]() { return file->playState() == PS_PLAYING; })) << "state " << file->playState();
    ASSERT_TRUE(realEngineWait([&]() { return file->currentPosition() > 200; }))
        << "the position follows the clock: " << file->currentPosition();

    EXPECT_GE(program->seek(2500, ZShowEngine::correctClock()), 0);
    ASSERT_TRUE(realEngineWait([&]() { return file->currentPosition() >= 2500; }))
        << "position after the seek: " << file->currentPosition();

    EXPECT_GE(program->pause(ZShowEngine::correctClock()), 0);
    ASSERT_TRUE(realEngineWait([&]() { return file->playState() == PS_PAUSED; })) << "state " << file->playState();
    const qint64 held = file->currentPosition();
    realEngineWait([]() { return false; }, 200);
    EXPECT_LE(qAbs(file->currentPosition() - held), 40) << "a paused file stays where it is";
    EXPECT_GE(held, 2500);
    EXPECT_LT(held, 4000);
}

TEST_F(ShowRealEngine, SavedProgramSetRestoredIntoARunningStageResumesWhereItStood)
{
    output->setCanvasSize(QSize(320, 180));
    // Long enough that the resumed position (saved position, one second and the time the restore
    // takes) stays inside the file however slowly the restore runs: a looping file would wrap.
    const QString longClip = folder.filePath("long.mp4");
    ASSERT_NO_FATAL_FAILURE(makeClip(longClip, 60));
    QStringList stored;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {clipMedia(longClip, 60000)}, &stored)});
    ASSERT_EQ(stored.size(), 1);

    // The saved set: the program of that pre-plan on the output, its file paused at 1200 ms
    ZDataPack state;
    state.setName("Program");
    state.setValue("from", preplan->guid());
    state.setValue("stage", output->guid());
    state.setValue("invokeType", 0);
    state.setRuntimeValue("runtime_bAutoPlay", false);
    ZDataPack entries;
    ZDataPack entry;
    entry.setName("runtime_file");
    entry.setValue("guid", stored.first());
    entry.setValue("bAutoPlay", false);
    entry.setValue("llCurPos", 1200);
    entries.appendChild(entry);
    state.setRuntimeValue("runtime_files", entries.toByteArray());
    ZDataPack programs;
    programs.setName("Programs");
    programs.appendChild(state);
    QTemporaryDir saveFolder;
    ASSERT_TRUE(saveFolder.isValid());
    const QString path = saveFolder.filePath("programs.bin");
    ASSERT_TRUE(programs.saveBinaryFile(path));

    bool ok = false;
    const ZDataPack loaded = ZDataPack::loadBinaryFile(path, &ok);
    ASSERT_TRUE(ok);
    const qint64 started = ZProgramManager::millisecondTimer();
    ZProgramFlows::loadPrograms(loaded, true);
    const qint64 spent = ZProgramManager::millisecondTimer() - started;
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *program = output->firstProgram();
    showOnOutput(program);
    ZProgramFileItemBase *file = program->getAllFiles(-1).value(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->guid(), stored.first());

    // Resumed paused at the saved position plus one second plus the time the restore took
    ASSERT_TRUE(realEngineWait([&]() { return file->playState() == PS_PAUSED && file->currentPosition() >= 2200; }))
        << "state " << file->playState() << ", position " << file->currentPosition();
    EXPECT_LE(file->currentPosition(), 2200 + spent + 200);
    EXPECT_FALSE(program->isProgramPlaying());
}

// File items made as the program container makes them: through the creator table of their kind.
class ShowRealEngineKinds : public ShowRealEngine
{
protected:
    void SetUp() override
    {
        ShowRealEngine::SetUp();
        ZConfiger::instance()->setConfigValue("SoundCard1Index", -1);
    }
    void TearDown() override
    {
        // The engine outlives the test: the streams opened for it close with it.
        ZAudioMixerManager::instance()->closeAllOutputs();
        ZConfiger::instance()->setConfigValue("SoundCard1Index", 0);
        ShowRealEngine::TearDown();
    }
    ZProgramFileItemBase *placeKind(ZProgramLayerItem *layer, ZMediaItemBase *item, const PointRect &position)
    {
        const auto &creators = ZGlobalInitializer::instance()->programFileItemCreators();
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZProgramFileItemBase *file = creators.value(MT_Video)(guid, item);
        if (!file)
            return nullptr;
        file->bind(filePack(item, position, guid));
        file->createCore(item, file->previewMode());
        if (!layer->program()->addProgFile(layer, file, true)) {
            delete file;
            return nullptr;
        }
        return file;
    }
    // A clip whose sound is a tone on the left channel and silence on the right.
    ZMediaItemBase *leftToneMedia()
    {
        const QString path = folder.filePath("left.mp4");
        QString output;
        if (!zvtest::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=8", "-f", "lavfi", "-i",
                                "aevalsrc=0.8*sin(440*2*PI*t)|0:s=48000:d=8", "-c:v", "libx264", "-preset", "ultrafast",
                                "-g", "25", "-c:a", "aac", "-ac", "2", "-shortest", path},
                               &output, 60000)) {
            ADD_FAILURE() << output.toStdString();
            return nullptr;
        }
        ZMediaItemBase *item = clipMedia();
        item->info().path = path;
        item->info().duration = 8000;
        item->info().iSoundChannelNum = 2;
        return item;
    }
    // A program of one layer with its engine program, open on the output and drawn there.
    ZProgramItem *shownProgram(const QString &name)
    {
        output->setCanvasSize(QSize(320, 180));
        ZProgramItem *program = makeProgram(name, 1);
        program->createProgCoreObj();
        program->open(output, true);
        showOnOutput(program);
        return program;
    }
    IZorvaneAudioMixer *engineMixer()
    {
        IZorvaneAudioMixer *mixer = nullptr;
        loader->engine()->GetAudioMixer(&mixer);
        return mixer;
    }
    // Waits until the default device's left and right levels are heard as wanted.
    bool heard(bool left, bool right)
    {
        IZorvaneAudioMixer *mixer = engineMixer();
        return realEngineWait([&]() {
            int16_t levels[2] = {0, 0};
            mixer->GetOutputLevel(-1, levels);
            return (levels[0] > 0) == left && (levels[1] > 0) == right;
        });
    }
};

TEST_F(ShowRealEngineKinds, AFileOpensAtItsMediasStoredStart)
{
    ZProgramItem *program = shownProgram("start");
    ZMediaItemBase *item = clipMedia();
    ZPlayProperty start = item->defaultPlayProperty();
    start.cutStart = 2000;
    item->setDefaultPlayProperty(start);
    ZProgramFileItemBase *file = placeKind(program->getLayer(0), item, rectAt(0, 0, 160, 120));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(realEngineWait([&]() { return file->hasOpenedOnce() && file->isSeekDone(); }))
        << "state " << file->playState();
    program->setDuration(program->getMinDuration());
    ASSERT_GE(program->play(ZShowEngine::correctClock()), 0);
    qint64 first = 0;
    ASSERT_TRUE(realEngineWait([&]() { return (first = file->currentPosition()) > 0; }));
    EXPECT_GE(first, 2000) << "playing starts from the stored start";
    EXPECT_LT(first, 3000);
}

// A first start on the engine's mixer: no card stored, so card 1 becomes the default device and its
// stream opens; the other cards are none
TEST_F(ShowRealEngineKinds, AFirstStartStoresTheDefaultDeviceAndOpensItsStream)
{
    ZConfiger *config = ZConfiger::instance();
    for (int k = 1; k <= 3; ++k) {
        config->setConfigValue(QStringLiteral("SoundCard%1Index").arg(k), 0);
        config->setConfigValue(QStringLiteral("SoundCard%1Name").arg(k), QString());
    }
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    mixer->closeAllOutputs();
    IZorvaneAudioMixer *engineMixer = nullptr;
    ASSERT_NE(ZShowEngine::player(), nullptr);
    ZShowEngine::player()->GetAudioMixer(&engineMixer);
    ASSERT_NE(engineMixer, nullptr);
    int32_t before = -1;
    ASSERT_EQ(engineMixer->GetOutputStreamCount(&before), 0);
    ASSERT_GT(mixer->deviceCount(), 0) << "the sound driver lists a device";

    mixer->initOutputs();
    EXPECT_EQ(config->getConfigInt("SoundCard1Index"), -1);
    EXPECT_EQ(config->getConfigString("SoundCard1Name"), QStringLiteral("默认"));
    for (int k = 2; k <= 3; ++k) {
        EXPECT_EQ(config->getConfigInt(QStringLiteral("SoundCard%1Index").arg(k)), -100) << k;
        EXPECT_EQ(config->getConfigString(QStringLiteral("SoundCard%1Name").arg(k)), QStringLiteral("无")) << k;
    }
    int32_t after = -1;
    ASSERT_EQ(engineMixer->GetOutputStreamCount(&after), 0);
    EXPECT_EQ(after, before + 1) << "the default device's stream";
    EXPECT_EQ(mixer->soundCardChannelCount(0), 2);
    mixer->closeAllOutputs();
    int32_t closed = -1;
    ASSERT_EQ(engineMixer->GetOutputStreamCount(&closed), 0);
    EXPECT_EQ(closed, before);
}

TEST_F(ShowRealEngineKinds, SoundGoesToTheCardChannelsOfTheFilesRouting)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("Mute", false);
    config->setConfigValue("Volume", 100);
    ZAudioMixerManager *mixer = ZAudioMixerManager::instance();
    ASSERT_EQ(mixer->soundCardChannelCount(0), 2) << "the engine's default device, in stereo";

    ZProgramItem *program = shownProgram("sound");
    ZMediaItemBase *item = leftToneMedia();
    ASSERT_NE(item, nullptr);
    ZProgramFileItemBase *file = placeKind(program->getLayer(0), item, rectAt(0, 0, 160, 120));
    ASSERT_NE(file, nullptr);
    // A crossed routing stored with the file: left to right, right to left.
    QBitArray crossed(4);
    crossed.setBit(1);
    crossed.setBit(2);
    zvtest::changeRecord(file)->soundCard = 0;
    zvtest::changeRecord(file)->soundChannelArray = crossed;
    ASSERT_TRUE(realEngineWait([&]() { return file->hasOpenedOnce(); })) << "state " << file->playState();
    EXPECT_EQ(file->soundChannels(), crossed) << "opening keeps the stored routing";
    ASSERT_TRUE(mixer->hasItem(file)) << "state " << file->playState();

    program->setDuration(program->getMinDuration());
    ASSERT_GE(program->play(ZShowEngine::correctClock()), 0);
    EXPECT_TRUE(heard(false, true)) << "the left tone comes out on the right";

    // Choosing the card again starts from its own routing: left to left.
    file->setSoundCard(0, false);
    EXPECT_TRUE(heard(true, false));

    // Reopening drops the binding until the object has opened again.
    ASSERT_TRUE(file->reopen());
    EXPECT_FALSE(mixer->hasItem(file));
    ASSERT_TRUE(realEngineWait([&]() { return mixer->hasItem(file); })) << "state " << file->playState();
    program->pause(ZShowEngine::correctClock());
}
