#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <functional>

#include "showfixture.h"
#include "engine/core/izorvanemedia.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "actions/commands/zpreplanopen.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "zvtestenv.h"

using namespace showtest;

class PlaySettings : public ShowTest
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
    ZProgramFileItemBase *clone(ZMediaItemBase *media, const QString &id)
    {
        ZDataPack pack = filePack(media, rectAt(0, 0, 10, 10));
        pack.setValue("cloneID", id);
        return layer->createFileItem(pack, nullptr, true);
    }
};

TEST_F(PlaySettings, PlayModeChoicesSetEndModeAndLength)
{
    const struct
    {
        int choice;
        int type;
        int playMode;
        int endMode;
    } cases[] = {
        {3, MT_Video, 1, 2}, {3, 0x400, 2, 2}, {4, MT_Video, 1, 3}, {4, 0x400, 2, 3},
        {5, MT_Video, 1, 0}, {6, MT_Video, 2, 0}, {1, MT_Video, 1, 4}, {2, MT_Video, 2, 4},
    };
    for (const auto &c : cases) {
        ZProgramFileItemBase *file = place(layer, makeMedia(c.type, "m", 42000));
        file->setPlayMode(c.choice, false, false);
        EXPECT_EQ(file->playMode(), c.playMode) << c.choice << " " << c.type;
        EXPECT_EQ(file->endMode(), c.endMode) << c.choice << " " << c.type;
        EXPECT_EQ(file->fileInfo()->loop, false);
        if (c.playMode == 1) {
            EXPECT_EQ(file->playProperty().length, 42000);
            EXPECT_EQ(file->fileInfo()->playtime, 42000);
        }
    }
}

TEST_F(PlaySettings, LoopModeLengthsAndCounts)
{
    ZProgramFileItemBase *video = place(layer, makeMedia(MT_Video, "v", 30000));
    video->setPlayMode(1, false, false);
    video->setPlayMode(0, false, false);
    EXPECT_EQ(video->playProperty().length, -1) << "a file-backed media loops without a length";
    EXPECT_EQ(video->fileInfo()->playtime, 30000);
    EXPECT_TRUE(video->fileInfo()->loop);
    EXPECT_TRUE(video->nextPlayResource().isEmpty());

    ZProgramFileItemBase *live = place(layer, makeMedia(MT_Video, "live", 20000, true));
    live->setPlayMode(1, false, false);
    live->setPlayMode(0, false, false);
    EXPECT_EQ(live->playProperty().length, 20000);

    // Count mode with a cut plays the cut once per count.
    video->setTimeCutEnabled(true, false);
    EXPECT_EQ(video->playProperty().cutEnd, 30000) << "an empty cut becomes the whole media";
    ZPlayProperty cut = video->playProperty();
    cut.cutStart = 5000;
    cut.cutEnd = 15000;
    video->setPlayProperty(cut, false);
    video->setPlayMode(2, false, false);
    EXPECT_EQ(video->playProperty().length, 10000);
    video->setPlayCount(3, false);
    EXPECT_EQ(video->playCount(), 3);
    EXPECT_EQ(video->playLength(), 30000);
    video->setPlayMode(1, false, false);
    video->setPlayCount(5, false);
    EXPECT_EQ(video->playCount(), 3) << "the count changes only in count mode";
    EXPECT_EQ(video->playLength(), 30000) << "fixed length gives playtime";
}

TEST_F(PlaySettings, EndModesArmAndClearTheEndHandler)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    EXPECT_EQ(file->endMode(), 4);
    file->setEndMode(2, false, false, false);
    EXPECT_TRUE(file->hasStateHandler(PS_PLAY_COMPLETE));
    EXPECT_EQ(file->playProperty().holdAtEnd, 1);
    file->setEndMode(0, false, false, false);
    EXPECT_FALSE(file->hasStateHandler(PS_PLAY_COMPLETE));
    EXPECT_EQ(file->playProperty().holdAtEnd, 0);
    file->setEndMode(1, false, false, false);
    EXPECT_EQ(file->playProperty().holdAtEnd, 1);
    file->setEndMode(3, false, false, false);
    file->setEndMode(4, false, false, false);
    EXPECT_TRUE(file->hasStateHandler(PS_PLAY_COMPLETE)) << "loop leaves the handler";

}

namespace {
// A media library group holding pre-plans in order; the fixture deletes the pre-plans it made,
// the group the others (clones).
struct PreplanGroup
{
    QObject object;
    QList<QObject *> fixtureOwned;
    void add(QObject *preplan)
    {
        preplan->setParent(&object);
        fixtureOwned.append(preplan);
    }
    ~PreplanGroup()
    {
        for (QObject *preplan : fixtureOwned)
            preplan->setParent(nullptr);
    }
};

ZProgramItem *programOfPreplan(ZStageItem *stage, ZPrePlanMediaItem *preplan)
{
    for (ZProgramItem *program : stage->programList()) {
        // Library pre-plans open as clones of themselves
        ZPrePlanMediaItem *from = program->fromPreplan();
        if (from && (from == preplan || from->cloneSource(true) == preplan))
            return program;
    }
    return nullptr;
}
} // namespace

TEST_F(PlaySettings, EndOfPlayOpensTheNamedPreplanOnTheProgramsSide)
{
    ZPrePlanMediaItem *named = makePreplan({storedPack("named", {makeMedia(MT_Picture, "pic")})});
    // A pre-plan of another data type leaves the shown program (data type 0) on the stage
    named->setDataType(2);
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    ZProgramFileItemBase *other = place(layer, makeMedia(MT_Video, "o"));
    other->setEndMode(2, false, false, false);
    file->setPlayMode(1, false, false);
    file->setNextPlayResource(named->guid(), false, false);
    file->setEndMode(3, false, false, false);
    reportFileState(file, PS_PLAY_COMPLETE);
    QCoreApplication::sendPostedEvents();

    ZProgramItem *opened = programOfPreplan(output, named);
    ASSERT_NE(opened, nullptr) << "the named pre-plan opens on the output stage";
    EXPECT_EQ(opened->invokeType(), 2);
    EXPECT_TRUE(opened->isProgramPlaying());
    EXPECT_EQ(log.callsOf(programOf(opened)->name).filter(".Play").size(), 1); // played by the cut
    EXPECT_FALSE(other->hasStateHandler(PS_PLAY_COMPLETE)) << "a shown file's handler is cleared";
    EXPECT_TRUE(output->programList().contains(program));

    // A name that is no pre-plan opens nothing.
    const int before = output->programList().size();
    file->setNextPlayResource(ZSafeObjectRegistry::createGuid(), false, false);
    reportFileState(file, PS_PLAYING);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(output->programList().size(), before);
}

TEST_F(PlaySettings, EndOfPlayOpensThePreplanAfterTheCurrentOne)
{
    PreplanGroup group;
    ZPrePlanMediaItem *first = makePreplan({storedPack("first", {makeMedia(MT_Picture, "a")})});
    ZPrePlanMediaItem *second = makePreplan({storedPack("second", {makeMedia(MT_Picture, "b")})});
    ZPrePlanMediaItem *third = makePreplan({storedPack("third", {makeMedia(MT_Picture, "c")})});
    // Pre-plans of another data type than the shown program's leave it on the stage
    for (ZPrePlanMediaItem *preplan : {first, second, third}) {
        preplan->setDataType(2);
        group.add(preplan);
    }

    // Nothing opened on an output yet: no current pre-plan, nothing to follow.
    ZMediaManager::instance()->setCurrentItem(nullptr);
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    file->setPlayMode(2, false, false);
    file->setEndMode(2, false, false, false);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_EQ(output->programList().size(), 1);

    // Opening the first pre-plan on the output makes it current; its clone's end opens the second.
    ASSERT_TRUE(openPrePlanOnStage(first, output, 0, false));
    // The opening runs from the user layer's pre-plan task queue
    EXPECT_TRUE(zvtest::waitUntil([&] { return programOfPreplan(output, first) != nullptr; }, 10000));
    EXPECT_EQ(ZMediaManager::instance()->currentItem(), first);
    ZPrePlanMediaItem *copy = first->cloneInto({}, nullptr);
    ZMediaManager::instance()->setCurrentItem(copy);
    EXPECT_EQ(rootPrePlanEntry(copy), second) << "the clone chain leads back to the first";
    reportFileState(file, PS_PLAYING);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_TRUE(zvtest::waitUntil([&] { return programOfPreplan(output, second) != nullptr; }, 10000));
    ZProgramItem *opened = programOfPreplan(output, second);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->invokeType(), 2);
    EXPECT_EQ(programOfPreplan(output, third), nullptr);

    // On a pre-edit program the end of play does nothing; the pre-plan after the last is none.
    ZProgramItem *draft = makeProgram("draft");
    draft->createProgCoreObj();
    draft->open(preedit, true);
    ZProgramFileItemBase *drafted = place(draft->getLayer(0), makeMedia(MT_Video, "d"));
    drafted->setPlayMode(1, false, false);
    drafted->setEndMode(2, false, false, false);
    reportFileState(drafted, PS_PLAY_COMPLETE);
    EXPECT_EQ(preedit->programList().size(), 1);
}

TEST_F(PlaySettings, ExclusiveEndModeResetsTheOthersButNotClones)
{
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    ZProgramFileItemBase *a = clone(live, "{g}");
    ZProgramFileItemBase *twin = clone(live, "{g}");
    ZProgramFileItemBase *b = place(layer, makeMedia(MT_Video, "b"));
    ZProgramFileItemBase *c = place(layer, makeMedia(MT_Video, "c"));
    b->setPlayMode(1, false, false);
    b->setEndMode(3, false, false, false);
    b->setNextPlayResource("{x}", false, false);
    c->setEndMode(0, false, false, false);
    twin->setEndMode(2, false, false, false);

    a->setEndMode(2, false, true, false);
    EXPECT_EQ(b->endMode(), 4);
    EXPECT_EQ(b->playMode(), 0);
    EXPECT_TRUE(b->nextPlayResource().isEmpty());
    EXPECT_FALSE(b->hasStateHandler(PS_PLAY_COMPLETE));
    EXPECT_EQ(c->endMode(), 0) << "only end modes 2 and 3 are reset";
    EXPECT_EQ(twin->endMode(), 2) << "a clone keeps its end mode";
}

TEST_F(PlaySettings, ClonesFollowFlaggedSettings)
{
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    ZProgramFileItemBase *a = clone(live, "{g}");
    ZProgramFileItemBase *twin = clone(live, "{g}");
    ZProgramFileItemBase *stranger = clone(live, "{h}");
    ASSERT_EQ(a->coreObj(), twin->coreObj());

    a->setLocked(true, true);
    a->setKeepAspect(true, true);
    a->setContinueProgress(true, true);
    a->setLostSignalState(2, true);
    a->setPlayMode(1, false, true);
    a->setEndMode(1, false, false, true);
    EXPECT_TRUE(twin->isLocked());
    EXPECT_TRUE(twin->isKeepAspect());
    EXPECT_TRUE(twin->fileInfo()->continueProgress);
    EXPECT_EQ(twin->lostSignalState(), 2);
    EXPECT_EQ(twin->playMode(), 1);
    EXPECT_EQ(twin->endMode(), 1);
    EXPECT_FALSE(stranger->isLocked());
    EXPECT_EQ(stranger->playMode(), 0);

    // Without sync, or with sync disabled, nothing is copied.
    a->setLocked(false, false);
    EXPECT_TRUE(twin->isLocked());
    a->setSyncEnabled(false);
    a->setLostSignalState(3, true);
    EXPECT_EQ(twin->lostSignalState(), 2);

    // Files outside a clone group never sync.
    ZProgramFileItemBase *plainA = place(layer, live);
    ZProgramFileItemBase *plainB = place(layer, live);
    plainA->setLocked(true, true);
    EXPECT_FALSE(plainB->isLocked());
}

TEST_F(PlaySettings, CropIsScaledToTheTargetSize)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    st_ProgramFileInfoStru source;
    source.width = 1280;
    source.height = 720;
    source.clipLeft = 128;
    source.clipRight = 64;
    source.clipUp = 72;
    source.clipDown = 36;
    source.clipMode = 2;
    source.hMirror = true;
    source.fBright = 0.5f;
    file->applyCropFrom(source);
    const st_ProgramFileInfoStru *r = file->fileInfo();
    EXPECT_FLOAT_EQ(r->clipLeft, 64.0f);
    EXPECT_FLOAT_EQ(r->clipRight, 32.0f);
    EXPECT_FLOAT_EQ(r->clipUp, 36.0f);
    EXPECT_FLOAT_EQ(r->clipDown, 18.0f);
    EXPECT_EQ(r->clipMode, 2);
    EXPECT_TRUE(r->hMirror);
    EXPECT_FLOAT_EQ(file->videoProperty().clipLeft, 64.0f);
    EXPECT_FLOAT_EQ(file->videoProperty().brightness, 0.5f);

    source.width = 0;
    source.height = 0;
    source.clipLeft = 999;
    file->applyCropFrom(source);
    EXPECT_FLOAT_EQ(file->fileInfo()->clipLeft, 64.0f) << "a record without size leaves the crop";
}

TEST_F(PlaySettings, SpansCountOnlyOnTheTimeLineOfAMainPreplan)
{
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v", 5000));
    ZPlayProperty property = file->playProperty();
    property.offset = 2000;
    property.length = 5000;
    file->setPlayProperty(property, false);
    for (qint64 time : {0, 1999, 2000, 7000, 7001, 60000})
        EXPECT_TRUE(file->isTimeInSpan(time)) << "no main pre-plan: " << time;

    ZPrePlanMediaItem *main = makePreplan({});
    program->setFromPreplan(main);
    const struct
    {
        qint64 time;
        bool inside;
    } cases[] = {{1999, false}, {2000, true}, {4500, true}, {7000, true}, {7001, false}};
    for (const auto &c : cases)
        EXPECT_EQ(file->isTimeInSpan(c.time), c.inside) << c.time;
    programOf(program)->progress = 3000;
    EXPECT_TRUE(file->isTimeInSpan(-1)) << "a negative time is the program's progress";
    programOf(program)->progress = 8000;
    EXPECT_FALSE(file->isTimeInSpan(-1));
    main->setDataType(2);
    EXPECT_TRUE(file->isTimeInSpan(1999));
}

namespace {

// A file item kind that overrides the virtuals the item's parts call back through, and logs each
// call that reaches it.
class LoggingFile : public ZProgramFileItemBase
{
public:
    using ZProgramFileItemBase::ZProgramFileItemBase;
    QStringList calls;

    bool setPlayProperty(const ZPlayProperty &property, bool sync) override
    {
        calls << QStringLiteral("setPlayProperty");
        return ZProgramFileItemBase::setPlayProperty(property, sync);
    }
    void setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify) override
    {
        calls << QStringLiteral("setEndMode %1").arg(mode);
        ZProgramFileItemBase::setEndMode(mode, force, exclusiveInProgram, notify);
    }
    void setPlayMode(int mode, bool force, bool sync) override
    {
        calls << QStringLiteral("setPlayMode %1").arg(mode);
        ZProgramFileItemBase::setPlayMode(mode, force, sync);
    }
    void syncClones(int flags) override
    {
        calls << QStringLiteral("syncClones %1").arg(flags);
        ZProgramFileItemBase::syncClones(flags);
    }
    bool setVideoProperty(const VIDEO_PROPERTY &property) override
    {
        calls << QStringLiteral("setVideoProperty");
        return ZProgramFileItemBase::setVideoProperty(property);
    }
    bool setLocked(bool locked, bool sync) override
    {
        calls << QStringLiteral("setLocked");
        return ZProgramFileItemBase::setLocked(locked, sync);
    }
    void setPlayState(int state) override
    {
        calls << QStringLiteral("setPlayState %1").arg(state);
        ZProgramFileItemBase::setPlayState(state);
    }
    void onCoreOpened() override
    {
        calls << QStringLiteral("onCoreOpened");
        ZProgramFileItemBase::onCoreOpened();
    }
    void refreshLabel() override
    {
        calls << QStringLiteral("refreshLabel");
        ZProgramFileItemBase::refreshLabel();
    }
    void setSoundCard(int card, bool sync) override
    {
        calls << QStringLiteral("setSoundCard %1").arg(card);
        ZProgramFileItemBase::setSoundCard(card, sync);
    }
    bool readPosition(qint64 &position) const override
    {
        const_cast<LoggingFile *>(this)->calls << QStringLiteral("readPosition");
        return ZProgramFileItemBase::readPosition(position);
    }
};

} // namespace

class FileItemParts : public PlaySettings
{
protected:
    // Placed as the program container places a file its creator made.
    LoggingFile *placeLogging(ZMediaItemBase *item)
    {
        const QString guid = ZSafeObjectRegistry::createGuid();
        auto *file = new LoggingFile(guid, item);
        file->bind(filePack(item, rectAt(0, 0, 100, 100), guid));
        file->createCore(item, file->previewMode());
        if (!program->addProgFile(layer, file, false)) {
            delete file;
            return nullptr;
        }
        showFrame(file);
        return file;
    }
};

// The item's play, mode, sound, copy and engine-object steps call the item's virtuals, so a kind's
// overrides run whichever part does the work.
TEST_F(FileItemParts, StepsReachTheKindsOverrides)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 30000);
    LoggingFile *file = placeLogging(video);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->coreObj(), nullptr);
    LoggingFile *other = placeLogging(makeMedia(MT_Video, "w", 20000));
    ASSERT_NE(other, nullptr);
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.locked = true;
    record.endMode = 1;
    record.playMode = 1;
    const QString endMode = QStringLiteral("setEndMode %1");
    const QString card = QStringLiteral("setSoundCard %1");
    const QString sync = QStringLiteral("syncClones %1");
    const struct
    {
        const char *step;
        std::function<void()> run;
        QStringList reached;
    } cases[] = {
        {"play mode 3", [&] { file->setPlayMode(3, false, false); }, {endMode.arg(2), "setPlayProperty"}},
        {"end mode 1", [&] { file->setEndMode(1, true, false, true); },
         {"setPlayProperty", sync.arg(ZProgramFileItemBase::CloneEndMode)}},
        {"next resource", [&] { file->setNextPlayResource("x", false, true); },
         {sync.arg(ZProgramFileItemBase::CloneNextResource), endMode.arg(1)}},
        {"time cut", [&] { file->setTimeCutEnabled(true, true); }, {"setPlayProperty"}},
        {"lost signal", [&] { file->setLostSignalState(1, true); },
         {sync.arg(ZProgramFileItemBase::CloneLostSignal)}},
        {"sound card", [&] { file->setSoundCard(0, true); }, {sync.arg(ZProgramFileItemBase::CloneSoundCard)}},
        {"record applied", [&] { file->applyFileInfo(record, false); },
         {"setVideoProperty", "setLocked", endMode.arg(1), "setPlayMode 1",
          sync.arg(ZProgramFileItemBase::CloneEndMode)}},
        {"settings of another item", [&] { file->copySettingsFrom(other, false, false, false); },
         {"setVideoProperty", "setLocked", card.arg(record.soundCard)}},
        {"play state pulled", [&] { file->refreshPlayState(); }, {"setPlayState"}},
        {"first open", [&] { file->setPlayState(PS_OPENED); }, {"onCoreOpened"}},
        {"preview mode", [&] { file->applyPreviewMode(); }, {"refreshLabel"}},
        {"position", [&] { (void)file->currentPosition(); }, {"readPosition"}},
        {"run-time state", [&] { file->storeRuntimeState(); }, {"readPosition"}},
    };
    for (const auto &c : cases) {
        file->calls.clear();
        c.run();
        for (const QString &call : c.reached) {
            const bool reached = std::any_of(file->calls.cbegin(), file->calls.cend(),
                                             [&call](const QString &made) { return made.startsWith(call); });
            EXPECT_TRUE(reached) << c.step << ": " << call.toStdString() << " not in "
                                 << file->calls.join(", ").toStdString();
        }
    }
}
