#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "showfixture.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zreadywait.h"
#include "model/stage/zstageitem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvscriptedclient.h"
#include "zvtestenv.h"
#include "zvswitchmessages.h"

using namespace showtest;

// Media replaced in running programs, in batches and one file at a time.
class MediaReplace : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        // A replacement asks the related hosts whether it may switch: a network with none
        ZSDNetwork::instance()->setClient(&client);
        ZSwitchDetector::instance();
        ZConfiger::instance()->setConfigValue("RT_AltKeyPress", false);
        ZConfiger::instance()->setConfigValue("SwitchEffLen", 800);
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue("RT_AltKeyPress", false);
        ZSDNetwork::instance()->setClient(nullptr);
        ShowTest::TearDown();
    }
    ZvScriptedClient client;
    ZProgramItem *openProgram(const QString &name, ZStageItem *stage)
    {
        ZProgramItem *program = makeProgram(name);
        program->createProgCoreObj();
        program->open(stage, true);
        return program;
    }
    ZProgramFileItemBase *share(ZProgramLayerItem *layer, ZProgramFileItemBase *source, const QString &group)
    {
        ZProgramFileItemBase *file =
            layer->createFileItem(filePack(source->mediaItem(), rectAt(10, 10, 100, 100)), source->coreObj(), true);
        source->setCloneID(group);
        file->setCloneID(group);
        return file;
    }
    static ZProgramFileItemBase *find(const QString &guid)
    {
        return dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    }
    QStringList fileCalls(ZProgramFileItemBase *file, const QString &operation) const
    {
        return log.callsOf(fileOf(file)->name).filter("." + operation + "(");
    }
    // The pauses of the item's object after it was opened: the object pauses itself once at
    // once when it is made, before it opens.
    int pausesAfterOpen(ZProgramFileItemBase *file) const
    {
        const QStringList calls = log.callsOf(fileOf(file)->name);
        const QString name = fileOf(file)->name;
        EXPECT_EQ(calls.value(0), name + ".Pause(0)") << "made paused";
        int opened = 0;
        while (opened < calls.size() && !calls.at(opened).startsWith(name + ".Open("))
            ++opened;
        return calls.mid(opened).filter(".Pause(").size();
    }
    ZProgramManager *manager = ZProgramManager::instance();
};

TEST_F(MediaReplace, EachEngineObjectIsReplacedInABatchOfItsOwn)
{
    ZMediaItemBase *oldMedia = makeMedia(MT_Video, "old");
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *playing = place(layer, oldMedia, rectAt(0, 0, 100, 100));
    ZProgramFileItemBase *other = place(layer, makeMedia(MT_Picture, "other"), rectAt(100, 0, 100, 100));
    // A paused placement in another program keeps an engine object of its own.
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *paused = place(edit->getLayer(0), oldMedia, rectAt(200, 0, 100, 100));
    ZProgramFileItemBase *second = place(layer, oldMedia, rectAt(300, 0, 100, 100));
    ASSERT_NE(playing->coreObj(), paused->coreObj());
    reportFileState(playing, PS_PLAYING);
    reportFileState(paused, PS_PAUSED);
    const QString pausedGuid = paused->guid();
    const QString secondGuid = second->guid();
    const PointRect place = paused->destinationRect();
    Probe probe({1292, 1293});

    ZProgramFlows::replaceMedia(oldMedia, newMedia, {{playing->guid(), "{replacement}"}}, false);
    EXPECT_TRUE(probe.messages.isEmpty()) << "the replacements run later, queued";
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(probe.count(1292), 3) << "three engine objects, three batches";
    EXPECT_EQ(probe.count(1293), 3);
    EXPECT_TRUE(ZSwitchDetector::instance()->canSwitch());
    ZProgramFileItemBase *replacement = find("{replacement}");
    ASSERT_NE(replacement, nullptr) << "the map's GUID is used";
    EXPECT_EQ(replacement->mediaItem(), newMedia);
    EXPECT_EQ(find(pausedGuid), nullptr);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.at(0), replacement) << "a replacement stands where the replaced item stood";
    EXPECT_EQ(files.at(1), other);
    EXPECT_EQ(files.at(2)->mediaItem(), newMedia);
    EXPECT_EQ(files.at(2)->coreObj(), replacement->coreObj()) << "replacements in one program share one object";
    EXPECT_EQ(find(secondGuid), nullptr);
    ASSERT_EQ(edit->fileCount(-1), 1);
    ZProgramFileItemBase *pausedReplacement = edit->getAllFiles(-1).at(0);
    EXPECT_EQ(pausedReplacement->mediaItem(), newMedia);
    EXPECT_TRUE(pointRectEquals(pausedReplacement->destinationRect(), place));
    EXPECT_EQ(fileCalls(replacement, "Play").size(), 1) << "a playing item's replacement plays";
    EXPECT_TRUE(fileCalls(pausedReplacement, "Play").isEmpty());
    EXPECT_EQ(pausesAfterOpen(pausedReplacement), 1);
}

// The media library's replacement reaches the programs through the manager's request.
TEST_F(MediaReplace, TheManagersRequestReplacesThroughTheFlow)
{
    ZMediaItemBase *oldMedia = makeMedia(MT_Video, "old");
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    ZProgramFileItemBase *playing = place(program->getLayer(0), oldMedia, rectAt(0, 0, 100, 100));
    reportFileState(playing, PS_PLAYING);
    const QString replacedGuid = playing->guid();
    Probe probe({1292, 1293});

    ZProgramManager::instance()->replaceMedia(oldMedia, newMedia, {{replacedGuid, "{requested}"}}, false);
    EXPECT_TRUE(probe.messages.isEmpty()) << "the replacement runs later, queued";
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(probe.count(1292), 1) << "the batch's begin command ran";
    EXPECT_EQ(probe.count(1293), 1) << "the batch's end command ran";
    ZProgramFileItemBase *replacement = find("{requested}");
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->mediaItem(), newMedia);
    EXPECT_EQ(find(replacedGuid), nullptr);
    EXPECT_EQ(fileCalls(replacement, "Play").size(), 1);
}

// Stopping the programs that show the old item may run the event loop, where the file that shows
// it and then the item itself can be removed: the replacement reads the item no more
TEST_F(MediaReplace, AnItemRemovedWhileTheProgramsStopIsNotReadAgain)
{
    ZMediaItemBase *oldMedia = makeMedia(MT_Video, "old");
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *playing = place(layer, oldMedia, rectAt(0, 0, 100, 100));
    reportFileState(playing, PS_PLAYING);
    const QString playingGuid = playing->guid();
    // No probe holds the item any more: its removal frees it
    ASSERT_TRUE(zvtest::waitUntil([] {
        return ZMediaManager::instance()->activeInits() == 0 && ZMediaManager::instance()->pendingInits() == 0;
    }, 10000));
    QCoreApplication::sendPostedEvents();
    const QString oldGuid = oldMedia->guid();
    const QPointer<ZMediaItemBase> oldAlive(oldMedia);
    media.removeOne(oldMedia);
    const QString stop = programOf(program)->name + ".Stop(";
    bool removed = false;
    log.called = [&](const QString &call) {
        if (removed || !call.startsWith(stop))
            return;
        removed = true;
        // A nested event loop runs the deferred deletions too
        EXPECT_TRUE(layer->removeFileItem(playing, true));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ZMediaManager::instance()->removeItem(oldMedia));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(oldAlive.isNull()) << "the old item is gone";
    };
    Probe probe({1292, 1293});

    ZProgramFlows::replaceMedia(oldMedia, newMedia, {{playingGuid, "{replacement}"}}, false);
    log.called = nullptr;
    QCoreApplication::sendPostedEvents();

    ASSERT_TRUE(removed);
    ASSERT_EQ(ZSafeObjectRegistry::instance()->find(oldGuid), nullptr) << "the old item was removed";
    EXPECT_EQ(probe.count(1292), 0);
    EXPECT_EQ(find("{replacement}"), nullptr);
}

// A batch replacement waits for its program to load, which runs the event loop; a stage switch
// that ends there can remove the program: the replacement reads it no more
TEST_F(MediaReplace, AProgramRemovedWhileTheBatchWaitsForItIsNotReadAgain)
{
    ZProgramItem *program = openProgram("shown", output);
    ZProgramFileItemBase *playing = place(program->getLayer(0), makeMedia(MT_Video, "old"));
    reportFileState(playing, PS_PLAYING);
    const QPointer<ZProgramItem> alive(program);
    bool removed = false;
    // Not loaded yet: the replacement waits for it, and a switch's end removes it meanwhile
    programOf(program)->loaded = 0;
    QTimer remover;
    remover.setInterval(0);
    QObject::connect(&remover, &QTimer::timeout, [&] {
        if (ZReadyWait::runningWaits() > 0 && !removed) {
            removed = ZProgramManager::instance()->removeProgram(program);
            remover.stop();
        }
    });
    remover.start();
    ZProgramFlows::batchReplace({{playing->guid(), "{r}"}}, {playing}, makeMedia(MT_Video, "new"), 0, true);
    remover.stop();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(removed) << "the program was removed while the replacement waited";
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(find("{r}"), nullptr);
}

TEST_F(MediaReplace, ThePreeditMainProgramNeverStartsItsReplacements)
{
    ZMediaItemBase *oldMedia = makeMedia(MT_Video, "old");
    ZProgramItem *program = openProgram("edit", preedit);
    preedit->setRenderCanvas(program->renderCanvas());
    ASSERT_EQ(preedit->mainProgram(), program);
    ZProgramFileItemBase *playing = place(program->getLayer(0), oldMedia);
    reportFileState(playing, PS_PLAYING);
    ZProgramFlows::batchReplace({{playing->guid(), "{r}"}}, {playing}, makeMedia(MT_Video, "new"), 0, true);
    ZProgramFileItemBase *replacement = find("{r}");
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(fileCalls(replacement, "Play").isEmpty());
    EXPECT_EQ(pausesAfterOpen(replacement), 1);
    preedit->setRenderCanvas(nullptr);
}

TEST_F(MediaReplace, AMediaTheProgramShowsComesInAsAClone)
{
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    ZProgramFileItemBase *shown = place(program->getLayer(0), newMedia);
    ZProgramFileItemBase *replaced = place(program->getLayer(0), makeMedia(MT_Video, "old"), rectAt(300, 50, 80, 60));
    replaced->setLocked(true, false);
    const QString replacedGuid = replaced->guid();
    EXPECT_TRUE(ZProgramFlows::replaceFileItem(replaced, newMedia, 1));
    EXPECT_EQ(find(replacedGuid), nullptr);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    ZProgramFileItemBase *clone = files.at(0) == shown ? files.at(1) : files.at(0);
    EXPECT_EQ(clone->coreObj(), shown->coreObj()) << "no new engine object";
    EXPECT_EQ(clone->cloneID(), shown->cloneID());
    EXPECT_NE(clone->cloneID(), ZProgramFileItemBase::NullCloneId);
    EXPECT_TRUE(clone->fileInfo()->locked) << "the replaced item's settings are taken over";
    EXPECT_TRUE(pointRectEquals(clone->destinationRect(), rectAt(300, 50, 80, 60)));
    EXPECT_EQ(ZConfiger::instance()->getConfigInt("SwitchEffLen"), 800);
}

TEST_F(MediaReplace, WithAltHeldClonesShareOneNewEngineObject)
{
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *first = place(layer, makeMedia(MT_Video, "old"));
    share(layer, first, "{group}");
    share(layer, first, "{group}");
    reportFileState(first, PS_PLAYING);
    ZConfiger::instance()->setConfigValue("RT_AltKeyPress", true);
    const int made = log.calls.filter("CreateFile").size();

    ZProgramFlows::replaceFileItem(first, newMedia, 1);

    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 3);
    for (ZProgramFileItemBase *file : files) {
        EXPECT_EQ(file->mediaItem(), newMedia);
        EXPECT_EQ(file->coreObj(), files.at(0)->coreObj());
    }
    EXPECT_EQ(log.calls.filter("CreateFile").size(), made + 1) << "one new engine object for all three";
    EXPECT_EQ(fileCalls(files.at(0), "Play").size(), 1) << "it plays on";
}

TEST_F(MediaReplace, AFailedReplacementKeepsTheItem)
{
    ZMediaItemBase *newMedia = makeMedia(MT_Video, "new");
    ZProgramItem *program = openProgram("shown", output);
    place(program->getLayer(0), newMedia);
    ZProgramFileItemBase *replaced = place(program->getLayer(0), makeMedia(MT_Video, "old"));
    const QString guid = replaced->guid();
    container.refuseFileItems = true;
    EXPECT_FALSE(ZProgramFlows::replaceFileItem(replaced, newMedia, 1)) << "nothing was replaced";
    container.refuseFileItems = false;
    EXPECT_EQ(find(guid), replaced) << "the item stays until its replacement stands";
    EXPECT_EQ(program->fileCount(-1), 2);
    EXPECT_EQ(ZConfiger::instance()->getConfigInt("SwitchEffLen"), 800);

    // While another switch runs, a single replacement gives up.
    zvtest::beginPreplanSwitch();
    ZUserCallerImpl::setClock([n = qint64(0)]() mutable { return n += 1000; });
    EXPECT_EQ(ZProgramFlows::replaceOneFile(replaced, makeMedia(MT_Video, "third"), 1, "{x}", nullptr, false, false), nullptr);
    ZUserCallerImpl::setClock({});
    zvtest::endPreplanSwitch();
    EXPECT_EQ(find(guid), replaced);
}
