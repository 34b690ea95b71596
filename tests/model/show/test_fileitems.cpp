#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <type_traits>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "../stage/testcontainer.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediamanager.h"
#include "model/effects/zpicturehandletable.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zswitchdetector.h"
#include "drivers/remote/zwebsocketmanager.h"

using namespace showtest;

namespace {

// Counts the 2608 messages that reach the WebSocket manager.
class RemoteWatch : public QObject
{
public:
    int pushed = 0;
    QObject *last = nullptr;
    RemoteWatch() { ZWebSocketManager::instance()->installEventFilter(this); }
    ~RemoteWatch() override { ZWebSocketManager::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (int(event->type()) == ZMsg::FilePlayStateChanged) {
            ++pushed;
            last = zmsg::read<ZMsg::FilePlayStateChanged>(event);
        }
        return false;
    }
};

} // namespace

class FileItems : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
    }
};

// The record is handed out read-only: it changes through the item's setters and named steps
static_assert(std::is_const<std::remove_pointer_t<decltype(std::declval<ZProgramFileItemBase &>().fileInfo())>>::value,
              "fileInfo() hands out the record read-only");

TEST_F(FileItems, NewItemDefaults)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "clip", 42000);
    ZProgramFileItemBase item("{f}", video);
    const st_ProgramFileInfoStru *r = item.fileInfo();
    EXPECT_EQ(item.endMode(), 4);
    EXPECT_EQ(item.playMode(), 0);
    EXPECT_TRUE(r->loop);
    EXPECT_TRUE(item.isAudioEnabled());
    EXPECT_EQ(item.volume(), 100);
    EXPECT_FLOAT_EQ(item.videoProperty().alpha, 1.0f);
    EXPECT_EQ(item.cloneID(), "{nullptr_guid}");
    EXPECT_EQ(item.playState(), 0);
    EXPECT_EQ(r->guid, "{f}");
    EXPECT_EQ(r->type, MT_Video);
    EXPECT_EQ(r->resourceid, video->guid());
    EXPECT_EQ(r->name, "clip");
    EXPECT_EQ(r->width, 640);
    EXPECT_EQ(r->playtime, 42000);
    EXPECT_EQ(item.playLength(), 42000);
    EXPECT_EQ(item.pack().name(), "file");
    EXPECT_EQ(item.expiredContainer(), static_cast<ZExpiredObjContainer *>(ZProgramManager::instance()));
    EXPECT_FALSE(item.isExpired());
    EXPECT_EQ(item.layer(), nullptr);
    EXPECT_EQ(item.program(), nullptr);
    EXPECT_FALSE(item.play(0)) << "no engine object: nothing plays";
    EXPECT_FALSE(item.seek(10, 0));
    EXPECT_TRUE(item.isSeekDone());
    EXPECT_FALSE(item.isLoaded());
    EXPECT_EQ(item.previewMode(), 0);
}

TEST_F(FileItems, PackStopsReadingTheItemWhenItGoes)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "clip");
    ZDataPack kept;
    {
        ZProgramFileItemBase item("{f}", video);
        kept = item.pack();
        EXPECT_EQ(kept.value("name").toString(), "clip");
    }
    EXPECT_FALSE(kept.value("name").isValid());
}

TEST_F(FileItems, PlayStatesFollowTheEngine)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    QSignalSpy spy(file, &ZProgramFileItemBase::playStateChanged);
    RemoteWatch remote;
    ZProgramManager::instance()->setCurSelectFile(file);

    reportFileState(file, PS_PLAYING);
    EXPECT_EQ(file->playState(), PS_PLAYING);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), PS_PLAYING);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(remote.pushed, 1);
    EXPECT_EQ(remote.last, file);

    reportFileState(file, PS_PLAYING);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(spy.count(), 1) << "the same state again changes nothing";
    EXPECT_EQ(remote.pushed, 1);

    ZProgramManager::instance()->setCurSelectFile(nullptr);
    reportFileState(file, PS_PAUSED);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(remote.pushed, 1) << "only the selected file is pushed";

    file->refreshPlayState();
    EXPECT_EQ(file->playState(), PS_PAUSED);
    fileOf(file)->status = PS_BUFFERING;
    file->refreshPlayState();
    EXPECT_EQ(file->playState(), PS_BUFFERING);

    // A report for an object the item does not play through is not its own.
    ZProgramFileItemBase *other = place(layer, makeMedia(MT_Video, "w"));
    int stopped = PS_STOPED;
    file->onCreatorNotify(other->coreObj(), &stopped);
    EXPECT_EQ(file->playState(), PS_BUFFERING);
}

TEST_F(FileItems, FirstOpenSeeksASharedObjectToItsStartOnce)
{
    auto *live = static_cast<ZCoreSingleCoreMediaItemBase *>(makeMedia(MT_Video, "live", 60000, true));
    ZProgramFileItemBase *file = place(layer, live);
    const QString core = recording::nameOf(file->coreObj());
    log.clear();
    reportFileState(file, PS_OPENED);
    EXPECT_EQ(log.count(core + ".Seek(0,0)"), 1);
    EXPECT_TRUE(file->hasOpenedOnce());
    EXPECT_FALSE(file->isSeekDone());
    reportFileState(file, PS_SEEK_COMPLETE);
    EXPECT_TRUE(file->isSeekDone());
    reportFileState(file, PS_OPENED);
    EXPECT_EQ(log.count(core + ".Seek(0,0)"), 1) << "a later Opened does not seek";

    // Two clones of one group share the object: neither seeks it back.
    ZProgramLayerItem *second = program->addLayer("{l2}", "l2", -1);
    ZDataPack a = filePack(live, rectAt(0, 0, 10, 10));
    a.setValue("cloneID", "{group}");
    ZDataPack b = filePack(live, rectAt(0, 0, 10, 10));
    b.setValue("cloneID", "{group}");
    ZProgramFileItemBase *cloneA = second->createFileItem(a, nullptr, true);
    ZProgramFileItemBase *cloneB = second->createFileItem(b, nullptr, true);
    EXPECT_EQ(cloneA->coreObj(), cloneB->coreObj());
    log.clear();
    int opened = PS_OPENED;
    cloneA->onCreatorNotify(cloneA->coreObj(), &opened);
    EXPECT_EQ(log.count(core + ".Seek(0,0)"), 0);
    EXPECT_TRUE(cloneA->hasOpenedOnce());

    // No seek either while the output is being switched.
    ZProgramFileItemBase *plain = place(second, live);
    zmsg::post<ZMsg::OutputSwitchBegin>(nullptr, false);
    plain->onCreatorNotify(plain->coreObj(), &opened);
    zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
    EXPECT_EQ(log.count(core + ".Seek(0,0)"), 0);
    EXPECT_TRUE(plain->hasOpenedOnce());
}

TEST_F(FileItems, EndOfPlayHandlerRunsOnlyWhenItMay)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    int ran = 0;
    file->setStateHandler(PS_PLAY_COMPLETE, [&] { ++ran; });
    zvtest::changeRecord(file)->playMode = 1;

    // Reopening: no end action until the object opened again.
    EXPECT_TRUE(file->reopen());
    EXPECT_TRUE(file->isClosing());
    EXPECT_TRUE(log.calls.contains(recording::nameOf(file->coreObj()) + ".Close()"));
    EXPECT_EQ(file->mediaItem()->initState(), 3);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(ran, 0);

    reportFileState(file, PS_OPENED);
    EXPECT_FALSE(file->isClosing());
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(ran, 1);

    zvtest::changeRecord(file)->playMode = 0;
    reportFileState(file, PS_PLAYING);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(ran, 1) << "play mode 0 loops: no end action";

    file->clearStateHandlers();
    zvtest::changeRecord(file)->playMode = 2;
    reportFileState(file, PS_PLAYING);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(ran, 1);
}

TEST_F(FileItems, PreviewModes)
{
    const stagetest::OneOutputOnCanvas output(QRectF(0, 0, 1920, 1080));
    ZProgramFileItemBase video("{v}", makeMedia(MT_Video, "v"));
    ZProgramFileItemBase audio("{a}", makeMedia(MT_Audio, "a"));
    const PointRect shown = rectAt(100, 100, 200, 200);
    const PointRect hidden = rectAt(5000, 5000, 200, 200);
    struct Case
    {
        int setting;
        int videoShown, videoHidden, audioHidden;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 2, 2}, {2, 0, 1, 2}};
    for (const Case &c : cases) {
        ZConfiger::instance()->setConfigValue("CanvasPreviewMode", c.setting);
        EXPECT_EQ(video.previewModeFor(shown), c.videoShown) << c.setting;
        EXPECT_EQ(video.previewModeFor(hidden), c.videoHidden) << c.setting;
        EXPECT_EQ(audio.previewModeFor(hidden), c.audioHidden) << c.setting;
        EXPECT_EQ(audio.previewModeFor(shown), 0) << c.setting;
    }

    ZConfiger::instance()->setConfigValue("CanvasPreviewMode", 2);
    ZMediaItemBase *clip = makeMedia(MT_Video, "clip");
    ZProgramFileItemBase *onScreen = place(layer, clip, shown);
    ZProgramFileItemBase *offScreen = place(layer, clip, hidden);
    EXPECT_EQ(fileOf(offScreen)->previewMode, 1) << "a new object decodes for where it stands";
    offScreen->applyPreviewMode();
    EXPECT_EQ(fileOf(offScreen)->previewMode, 1);
    EXPECT_EQ(offScreen->renderRect()->frameText(1), "clip");
    EXPECT_TRUE(offScreen->renderRect()->frameTextFlag(1)) << "the label marks the reduced mode";
    onScreen->applyPreviewMode();
    EXPECT_EQ(fileOf(onScreen)->previewMode, 0);
}

TEST_F(FileItems, SharingQueries)
{
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    ZDataPack a = filePack(live, rectAt(0, 0, 10, 10));
    a.setValue("cloneID", "{group}");
    ZDataPack b = filePack(live, rectAt(0, 0, 10, 10));
    b.setValue("cloneID", "{group}");
    ZProgramFileItemBase *first = layer->createFileItem(a, nullptr, true);
    ZProgramFileItemBase *clone = layer->createFileItem(b, nullptr, true);
    EXPECT_FALSE(first->isCoreShared(true)) << "a same-group clone in the same program does not count";
    EXPECT_TRUE(first->isCoreShared(false));
    EXPECT_EQ(first->fileUsersOfCore(false), QList<ZProgramFileItemBase *>({clone}));
    EXPECT_EQ(first->fileUsersOfCore(true).size(), 2);
    EXPECT_EQ(program->getProgramFileOfCloneID("{group}"), first);

    ZProgramItem *elsewhere = makeProgram("other");
    elsewhere->open(preedit, true);
    ZDataPack c = filePack(live, rectAt(0, 0, 10, 10));
    c.setValue("cloneID", "{group}");
    elsewhere->getLayer(0)->createFileItem(c, nullptr, true);
    EXPECT_TRUE(first->isCoreShared(true)) << "a clone in another program counts";
    EXPECT_FALSE(first->fadesInOnCut()) << "the media also plays on another stage";
}

TEST_F(FileItems, SettersNotifyTheirChanges)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    Probe probe({1274});
    const QString item = recording::nameOf(file->renderItem());
    log.clear();
    file->setLocked(true, false);
    file->setStartAlpha(false, false);
    file->setYCStretch(false, false);
    zvtest::changeRecord(file)->hMirror = true;
    file->applyMirror();
    file->notifyChanged();
    EXPECT_TRUE(file->setVolume(35, false));
    QList<qint64> flags;
    for (int i = 0; i < probe.messages.size(); ++i) {
        flags << probe.payload<qint64>(i);
        EXPECT_EQ(probe.messages.at(i).sender, file);
    }
    EXPECT_EQ(flags, QList<qint64>({1024, 16, 8, 0x8000, 0x10000, 4096}));
    EXPECT_TRUE(file->renderRect()->isLocked());
    EXPECT_FALSE(file->renderRect()->isAlphaChannelEnabled());
    EXPECT_FALSE(file->renderRect()->isYCStretch());
    EXPECT_TRUE(log.calls.contains(item + ".SetHorMirror(1)"));
    EXPECT_TRUE(log.calls.contains(item + ".SetVerMirror(0)"));
    EXPECT_TRUE(log.calls.contains(recording::nameOf(file->coreObj()) + ".SetAudioProperty(35)"));
    EXPECT_EQ(file->volume(), 35);
    EXPECT_FLOAT_EQ(file->fileInfo()->iVolume, 35.0f);
    EXPECT_TRUE(file->pack().value("locked").toBool());

    file->setKeepAspect(true, false);
    file->setTransparent(false, false);
    EXPECT_TRUE(file->renderRect()->isKeepAspect());
    EXPECT_FALSE(file->renderRect()->isRatioTransparent());
}

TEST_F(FileItems, VideoPropertyNeedsARectangle)
{
    ZProgramFileItemBase loose("{loose}", makeMedia(MT_Video, "v"));
    Probe probe({1274});
    VIDEO_PROPERTY property{};
    property.alpha = 0.25f;
    EXPECT_FALSE(loose.setVideoProperty(property));
    EXPECT_FLOAT_EQ(loose.videoProperty().alpha, 1.0f);
    EXPECT_TRUE(probe.messages.isEmpty());
    EXPECT_FALSE(loose.setPlayProperty(loose.playProperty(), false));

    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "w"));
    EXPECT_TRUE(file->setVideoProperty(property));
    EXPECT_FLOAT_EQ(file->fileInfo()->fAlpha, 0.25f);
    EXPECT_FLOAT_EQ(itemOf(file)->videoProperty.alpha, 0.25f);
    EXPECT_EQ(probe.count(1274), 1);
}

TEST_F(FileItems, RectangleMovesReachTheRecord)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    file->renderRect()->setDstRect(rectAt(50, 60, 70, 80));
    EXPECT_EQ(file->pack().value("position").toString(), "50,60,120,60,50,140,120,140");
    EXPECT_EQ(pointRectToString(itemOf(file)->destinationRect), "50,60,120,60,50,140,120,140");
}

TEST_F(FileItems, FrameFlagsShowEndModeSoundAndIndependentPlay)
{
    ZProgramFileItemBase *video = place(layer, makeMedia(MT_Video, "v"));
    ZProgramFileItemBase *picture = place(layer, makeMedia(MT_Picture, "p"));
    video->refreshFrameFlags();
    EXPECT_EQ(video->renderRect()->frameProperty().flags, 0x200 | 4);
    picture->refreshFrameFlags();
    EXPECT_EQ(picture->renderRect()->frameProperty().flags, 0x200) << "a picture has no sound to show";
    zvtest::changeRecord(video)->endMode = 1;
    video->setIndependentPlay(true);
    EXPECT_EQ(video->renderRect()->frameProperty().flags, 0x400 | 4 | 0x800);
    video->setAudioEnabled(false, false);
    EXPECT_EQ(video->renderRect()->frameProperty().flags, 0x400 | 0x800);
}

TEST_F(FileItems, PlayPauseAndSeekThroughTheEngineObject)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    const QString core = recording::nameOf(file->coreObj());
    log.clear();
    EXPECT_TRUE(file->play(100));
    EXPECT_TRUE(file->pause(200));
    EXPECT_TRUE(file->seek(3000, 300));
    EXPECT_FALSE(file->isSeekDone());
    EXPECT_EQ(log.callsOf(core), QStringList({core + ".Play(100)", core + ".Pause(200)", core + ".Seek(3000,300)"}));
    reportFileState(file, PS_SEEK_COMPLETE);
    EXPECT_TRUE(file->isSeekDone());

    log.failing = {"Seek"};
    EXPECT_FALSE(file->seek(10, 0));
    EXPECT_TRUE(file->isSeekDone()) << "a refused seek is not pending";

    fileOf(file)->position = 2500;
    EXPECT_EQ(file->currentPosition(), 2500);
    EXPECT_TRUE(file->isLoaded());
    fileOf(file)->loaded = 0;
    EXPECT_FALSE(file->isLoaded());
    reportFileState(file, PS_OPEN_FAILED);
    EXPECT_TRUE(file->isLoaded()) << "a failed open counts as loaded";
}

TEST_F(FileItems, PictureParametersNeverLeaveTheProcess)
{
    ZPictureHandleTable *pictures = ZPictureHandleTable::instance();
    const int before = pictures->count();
    QImage mask(8, 4, QImage::Format_ARGB32);
    mask.fill(Qt::white);
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    file->setMaskPicture(mask);
    const QString handle = file->maskPictureHandle();
    EXPECT_FALSE(handle.contains("0x"));
    EXPECT_EQ(pictures->picture(handle).size(), QSize(8, 4));
    file->setMaskPicture(mask);
    EXPECT_EQ(pictures->count(), before + 1) << "a replaced picture is released";

    // An effect that refers to the picture keeps the handle in the live pack only.
    ZDataPack effect;
    effect.setName("effect");
    effect.setValue("type", 2);
    effect.setValue("coverImage", file->maskPictureHandle());
    effect.setValue("width", 8);
    zvtest::changeRecord(file)->Effects.appendChild(effect);
    ZDataPack sent;
    file->fileInfo()->pack(sent);
    const ZDataPack sentEffect = sent.childByName("Effects").child(0);
    EXPECT_FALSE(sentEffect.contains("coverImage"));
    EXPECT_EQ(sentEffect.value("width").toInt(), 8);
    EXPECT_TRUE(effect.contains("coverImage"));

    ZDataPack tree;
    ZDataPack child;
    child.setValue("strip", pictures->add(mask));
    child.setValue("keep", "picture");
    tree.appendChild(child);
    EXPECT_EQ(ZPictureHandleTable::strip(tree), 1);
    EXPECT_EQ(tree.child(0).value("keep").toString(), "picture");

    program->clearContent(true, true);
    EXPECT_TRUE(pictures->picture(handle).isNull()) << "the item's pictures go with it";
}

TEST_F(FileItems, EngineLoaderReportsReachTheHolders)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramFileItemBase *file = place(layer, video);
    IZorvaneFile *core = fileOf(file);
    EXPECT_EQ(ZMediaManager::instance()->itemOfCore(core).get(), video);
    zmsg::sendTo<ZMsg::FileState>(video, std::make_tuple(PS_PLAYING, core), false);
    EXPECT_EQ(file->playState(), PS_PLAYING);
    program->clearContent(true, true);
    EXPECT_EQ(ZMediaManager::instance()->itemOfCore(core), nullptr)
        << "an ended object is forgotten";
}

TEST_F(FileItems, FirstOpenLeavesARunningReplacementsSoundAlone)
{
    ZConfiger::instance()->setConfigValue("AudioMode", 0);
    ZProgramFileItemBase *heard = place(layer, makeMedia(MT_Video, "heard"));
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "clip"));
    ASSERT_TRUE(heard->isAudioEnabled());
    ASSERT_TRUE(file->isAudioEnabled());

    // While a file replacement runs the replacement takes the replaced file's sound itself.
    ZSwitchDetector::instance();
    zmsg::post<ZMsg::FileReplaceBegin>(nullptr, QList<ZProgramFileItemBase *>(), false);
    ASSERT_EQ(ZSwitchDetector::instance()->switchType(), ZSwitchDetector::FileReplace);
    reportFileState(file, PS_OPENED);
    zmsg::post<ZMsg::FileReplaceEnd>(nullptr, QList<ZProgramFileItemBase *>(), false);
    EXPECT_TRUE(file->hasOpenedOnce());
    EXPECT_TRUE(file->isAudioEnabled()) << "the single-audio rule waits for the replacement";

    // Otherwise one file of the program keeps its sound.
    ZProgramFileItemBase *second = place(layer, makeMedia(MT_Video, "second"));
    reportFileState(second, PS_OPENED);
    EXPECT_FALSE(second->isAudioEnabled());
}

TEST_F(FileItems, PreeditVolumeStaysOffTheEngine)
{
    ZProgramItem *draft = makeProgram("draft");
    draft->createProgCoreObj();
    draft->open(preedit, true);
    const struct
    {
        ZProgramLayerItem *layer;
        bool heard;
    } cases[] = {{layer, true}, {draft->getLayer(0), false}};
    for (const auto &c : cases) {
        ZProgramFileItemBase *file = place(c.layer, makeMedia(MT_Video, "v"));
        const QString core = recording::nameOf(file->coreObj());
        EXPECT_TRUE(file->setVolume(40, false));
        EXPECT_EQ(file->volume(), 40);
        EXPECT_FLOAT_EQ(file->fileInfo()->iVolume, 40.0f);
        EXPECT_EQ(log.count(core + ".SetAudioProperty(40)"), c.heard ? 1 : 0) << "output " << c.heard;
    }
}
