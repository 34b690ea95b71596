#include <QStringList>
#include <thread>

#include "actions/commands/cmdlayerchange.h"
#include "showfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"

using namespace showtest;

namespace {

QStringList layerOrder(ZProgramLayerItem *layer)
{
    QStringList names;
    for (const auto &file : layer->files())
        names << file->fileInfo()->name;
    return names;
}

QStringList packOrder(const ZDataPack &pack)
{
    QStringList names;
    for (const ZDataPack &child : pack.children())
        names << child.value("name").toString();
    return names;
}

} // namespace

class ProgramLayers : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p", 2);
        program->createProgCoreObj();
        program->open(output, true);
    }
};

TEST_F(ProgramLayers, ContentGoesBelowTheOverlaysOnTop)
{
    struct Case
    {
        QList<QPair<int, QString>> existing;
        QPair<int, QString> added;
        QStringList expected;
    } cases[] = {
        {{{MT_Video, "A"}, {MT_Subtitle, "S"}}, {MT_Video, "new"}, {"A", "new", "S"}},
        {{{MT_Subtitle, "S"}, {MT_Clock, "C"}}, {MT_Video, "new"}, {"new", "S", "C"}},
        {{{MT_Video, "A"}, {MT_Subtitle, "S"}}, {MT_Clock, "new"}, {"A", "S", "new"}},
        {{{MT_Picture, "A"}, {MT_Video, "B"}}, {MT_Audio, "new"}, {"A", "B", "new"}},
    };
    for (const Case &c : cases) {
        ZProgramLayerItem *layer = program->addLayer(ZSafeObjectRegistry::createGuid(), "l", -1);
        for (const auto &entry : c.existing)
            place(layer, makeMedia(entry.first, entry.second));
        place(layer, makeMedia(c.added.first, c.added.second));
        EXPECT_EQ(layerOrder(layer), c.expected);
        EXPECT_EQ(packOrder(layer->pack()), c.expected) << "the packs follow the drawing order";
        program->deleteLayer(layer);
    }
}

TEST_F(ProgramLayers, AddingAFileOfAnotherLayerMovesIt)
{
    ZProgramLayerItem *first = program->getLayer(0);
    ZProgramLayerItem *second = program->getLayer(1);
    ZProgramFileItemBase *file = place(first, makeMedia(MT_Video, "v"));
    Probe probe({1262});
    EXPECT_TRUE(second->addFileItem(file));
    EXPECT_EQ(probe.count(1262), 2);
    EXPECT_EQ(first->fileCount(), 0);
    EXPECT_EQ(second->files().at(0).data(), file);
    EXPECT_EQ(file->layer(), second);
    EXPECT_EQ(file->fileInfo()->layerIndex, 1);
    EXPECT_TRUE(file->pack().parent().isSameNode(second->pack()));
    EXPECT_EQ(first->pack().childCount(), 0);
}

TEST_F(ProgramLayers, MovingAFileSetsItsEngineLevel)
{
    ZProgramLayerItem *first = program->getLayer(0);
    ZProgramLayerItem *second = program->getLayer(1);
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    for (int i = 0; i < 5; ++i)
        place(first, video);
    ZProgramFileItemBase *x = place(second, makeMedia(MT_Video, "x"));
    ZProgramFileItemBase *y = place(second, makeMedia(MT_Video, "y"));
    ZProgramFileItemBase *z = place(second, makeMedia(MT_Video, "z"));
    Q_UNUSED(z)

    Probe probe({1286});
    log.clear();
    second->insertFileItem(y, 1);
    EXPECT_EQ(probe.count(1286), 0) << "the same index changes nothing";
    second->insertFileItem(y, 7);
    EXPECT_EQ(probe.count(1286), 0) << "an index outside the layer changes nothing";

    second->insertFileItem(y, 0);
    EXPECT_EQ(layerOrder(second), QStringList({"y", "x", "z"}));
    EXPECT_EQ(packOrder(second->pack()), QStringList({"y", "x", "z"}));
    const QString core = recording::nameOf(program->coreObj());
    EXPECT_EQ(log.callsOf(core), QStringList({core + ".SetRenderItemLayer:" + recording::nameOf(y->renderItem()) + "(5)"}));
    ASSERT_EQ(probe.count(1286), 1);
    const auto moved = probe.payload<std::tuple<ZProgramFileItemBase *, int, int>>(0);
    EXPECT_EQ(std::get<0>(moved), y);
    EXPECT_EQ(std::get<1>(moved), 6);
    EXPECT_EQ(std::get<2>(moved), 5);
    EXPECT_EQ(probe.messages.at(0).sender, y);
    EXPECT_EQ(x->indexInProgram(), 6);
}

TEST_F(ProgramLayers, RemovingAFileInUseElsewhereIsRefused)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *file = place(layer, makeMedia(MT_Video, "v"));
    Probe probe({1261, 1262});
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread user([&] {
        file->lockForRead();
        held = true;
        while (!release)
            std::this_thread::yield();
        file->unlock();
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(layer->removeFileItem(file, true));
    release = true;
    user.join();
    EXPECT_TRUE(probe.messages.isEmpty());
    EXPECT_EQ(layer->fileCount(), 1);

    ZProgramLayerItem *other = program->getLayer(1);
    EXPECT_FALSE(other->removeFileItem(file, true)) << "a file of another layer is refused";
    EXPECT_TRUE(layer->removeFileItem(file, true));
    EXPECT_EQ(probe.ids(), QList<int>({1261, 1262}));
    EXPECT_EQ(layer->fileCount(), 0);
}

TEST_F(ProgramLayers, ClearingKeepsAFileInUseUntilItCanBeRemovedProperly)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *busy = place(layer, makeMedia(MT_Video, "busy"));
    ZProgramFileItemBase *idle = place(layer, makeMedia(MT_Video, "idle"));
    IZorvaneRenderItem *busyItem = busy->renderItem();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread user([&] {
        busy->lockForRead();
        held = true;
        while (!release)
            std::this_thread::yield();
        busy->unlock();
    });
    while (!held)
        std::this_thread::yield();
    layer->clear();
    release = true;
    user.join();
    EXPECT_EQ(layer->fileCount(), 1) << "the file in use keeps its place";
    EXPECT_EQ(busy->layer(), layer);
    EXPECT_TRUE(programOf(program)->items.contains(busyItem)) << "its engine render item is still accounted for";
    Q_UNUSED(idle)

    Probe probe({1261});
    layer->clear();
    EXPECT_EQ(probe.count(1261), 1) << "the removal steps run once it is free";
    EXPECT_EQ(layer->fileCount(), 0);
    EXPECT_FALSE(programOf(program)->items.contains(busyItem));
}

TEST_F(ProgramLayers, RemovingTheLastOutputHolderSilencesItUnlessAlwaysOpen)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    auto *camera = static_cast<ZCoreSingleCoreMediaItemBase *>(makeMedia(MT_CaptureCard, "cam", 0, true));
    camera->setKeepCoreOpen(true);
    ZProgramFileItemBase *v = place(layer, video);
    ZProgramFileItemBase *c = place(layer, camera);
    recording::File *videoCore = fileOf(v);
    recording::File *cameraCore = fileOf(c);
    videoCore->AddRef();
    cameraCore->AddRef();

    EXPECT_TRUE(layer->removeFileItem(v, true));
    EXPECT_FALSE(videoCore->audio) << "the last output holder switched the sound off";
    EXPECT_TRUE(videoCore->video);
    EXPECT_TRUE(layer->removeFileItem(c, true));
    EXPECT_TRUE(cameraCore->audio) << "a camera kept open keeps its sound";
    EXPECT_EQ(log.callsOf(recording::nameOf(program->coreObj())).filter(".DeleteRenderItem:").size(), 2);
    EXPECT_TRUE(programOf(program)->items.isEmpty());
    videoCore->Release();
    cameraCore->Release();
}

TEST_F(ProgramLayers, HidingALayerHidesItsFrames)
{
    ZStageManager::instance()->setCurrentStage(output);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 5000);
    ZProgramFileItemBase *now = place(layer, video);
    ZProgramFileItemBase *later = place(layer, video);
    ZPlayProperty property = later->playProperty();
    property.offset = 60000;
    later->setPlayProperty(property, false);
    now->renderRect()->setFrameVisible(true);
    later->renderRect()->setFrameVisible(true);

    layer->setVisible(false);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(layer->pack().value("visible").toBool());
    EXPECT_FALSE(now->renderRect()->isFrameVisible());
    EXPECT_FALSE(later->renderRect()->isFrameVisible());

    // Spans count on the time line of a main pre-plan's program only.
    layer->setVisible(true);
    EXPECT_TRUE(now->renderRect()->isFrameVisible());
    EXPECT_TRUE(later->renderRect()->isFrameVisible()) << "a program without a main pre-plan has no time line";

    program->setFromPreplan(makePreplan({}));
    ASSERT_EQ(program->dataType(), 1);
    layer->setVisible(false);
    layer->setVisible(true);
    EXPECT_TRUE(now->renderRect()->isFrameVisible());
    EXPECT_FALSE(later->renderRect()->isFrameVisible()) << "outside its span at progress 0";
}

TEST_F(ProgramLayers, LayerFromAPackAndItsSettings)
{
    ZDataPack pack;
    pack.setName("layer");
    pack.setValue("guid", "{from-pack}");
    pack.setValue("name", "字幕");
    pack.setValue("extra", 5);
    ZProgramLayerItem *layer = program->addLayer(pack, true);
    EXPECT_TRUE(layer->pack().isSameNode(pack));
    EXPECT_EQ(layer->name(), "字幕");
    EXPECT_FALSE(layer->isLocked()) << "a pack without lock is unlocked";
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->info().height, 32);
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find("{from-pack}"), static_cast<ZSafeObject *>(layer));
    EXPECT_EQ(layer->layerIndex(), 2);
    EXPECT_TRUE(pack.parent().isSameNode(program->bindData().child(0)));

    Probe changes({1258});
    layer->setName("新名");
    layer->setMute(true);
    layer->setHeight(50);
    EXPECT_EQ(changes.count(1258), 0) << "a layer change run on this host announces nothing";
    EXPECT_EQ(pack.value("name").toString(), "新名");
    EXPECT_TRUE(pack.value("mute").toBool());
    EXPECT_EQ(pack.value("height").toInt(), 50);
    EXPECT_EQ(pack.value("extra").toInt(), 5);
    EXPECT_TRUE(layer->isEmpty());
}

TEST_F(ProgramLayers, KeyPointsAndMinimumDuration)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 8000);
    ZProgramFileItemBase *a = place(layer, video);
    ZProgramFileItemBase *b = place(program->getLayer(1), video);
    ZPlayProperty property = b->playProperty();
    property.offset = 7000;
    b->setPlayProperty(property, false);
    Q_UNUSED(a)
    EXPECT_EQ(program->gatherAllKeyPoints(), QVector<int>({0, 7000}));
    EXPECT_EQ(layer->getMinDuration(), 8000);
    EXPECT_EQ(program->getMinDuration(), 15000);
}

TEST_F(ProgramLayers, LayerChangeCommandAppliesTheRecord)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    st_ProgramLayerInfoStru changed = layer->info();
    changed.name = "改";
    changed.lock = true;
    auto command = QSharedPointer<CmdImpl::Layer::Change>::create(layer, changed);
    EXPECT_EQ(command->type(), 453);
    ZCMD::executeCommand(command);
    EXPECT_EQ(layer->name(), "改");
    EXPECT_TRUE(layer->isLocked());

    program->deleteLayer(layer);
    EXPECT_FALSE(command->canExecute()) << "a layer that is gone refuses the command";
}
