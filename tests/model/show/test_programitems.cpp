#include <QCoreApplication>
#include <QStringList>
#include <QtMath>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "../stage/testcontainer.h"
#include <QVariantMap>
#include "model/effects/zrendereffectobj.h"
#include "model/media/st_subtitlemediastru.h"
#include "model/stage/zcanvasitem.h"
#include "kinds/items/http/zhttpmediaitem.h"
#include "model/media/zmediagroup.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/core/zpackseeker.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"

using namespace showtest;

namespace {

QStringList programNames(const ZDataPack &pack)
{
    QStringList names;
    for (const ZDataPack &child : pack.children())
        names << child.value("name").toString();
    return names;
}

} // namespace

class ProgramItems : public ShowTest
{
};

TEST_F(ProgramItems, NewProgramDefaults)
{
    ZProgramItem program("{p}", "开场");
    EXPECT_EQ(program.duration(), 1);
    EXPECT_EQ(program.getVolume(), 100);
    EXPECT_FLOAT_EQ(program.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(program.getEclosion(), -1.0f);
    EXPECT_EQ(program.getName(), "开场");
    EXPECT_EQ(program.getCoreState(), 8);
    EXPECT_TRUE(program.isSeeked());
    EXPECT_EQ(program.renderCanvas(), nullptr);
    EXPECT_EQ(program.coreObj(), nullptr);
    EXPECT_FALSE(program.isOutput());
    EXPECT_FALSE(program.isPreedit());
    EXPECT_FALSE(program.isVisible());
    EXPECT_EQ(program.getMinDuration(), 10000);
    EXPECT_EQ(program.bindData().name(), "Program");
    EXPECT_EQ(program.bindData().value("guid").toString(), "{p}");
    EXPECT_TRUE(program.equalId("{p}"));
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find("{p}"), static_cast<ZSafeObject *>(&program));
}

TEST_F(ProgramItems, UniqueLayerNamesFillTheFirstGap)
{
    ZProgramItem program("{p}", "p");
    EXPECT_EQ(program.uniqueLayerName(), "图层1");
    program.addLayer(ZSafeObjectRegistry::createGuid(), "图层1", -1);
    program.addLayer(ZSafeObjectRegistry::createGuid(), "图层3", -1);
    EXPECT_EQ(program.uniqueLayerName(), "图层2");
    EXPECT_TRUE(program.hasLayerName("图层3"));
    EXPECT_FALSE(program.hasLayerName("图层2"));
}

TEST_F(ProgramItems, MadeProgramPack)
{
    const ZDataPack pack = ZProgramItem::makeProgramPack("{p}", "节目", {"{l1}", "{l2}"});
    EXPECT_EQ(pack.name(), "Program");
    EXPECT_EQ(pack.attributes().begin()->first, "tl_spacing");
    EXPECT_FLOAT_EQ(pack.value("tl_spacing").toFloat(), 200.0f);
    ASSERT_EQ(pack.childCount(), 1);
    const ZDataPack layers = pack.child(0);
    EXPECT_EQ(layers.name(), "LayerList");
    EXPECT_EQ(programNames(layers), QStringList({"图层1", "图层2"}));
    EXPECT_EQ(layers.child(1).name(), "layer");
    EXPECT_EQ(layers.child(1).value("guid").toString(), "{l2}");
    EXPECT_EQ(layers.child(0).childCount(), 0);
}

TEST_F(ProgramItems, OpeningOnAStageBuildsLayersFilesAndRectangles)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "clip.mp4");
    ZMediaItemBase *picture = makeMedia(MT_Picture, "logo.png");
    ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "晚会", {"{layer-a}"});
    ZDataPack layerPack = pack.child(0).child(0);
    layerPack.appendChild(filePack(video, rectAt(10, 20, 320, 180), "{file-v}"));
    layerPack.appendChild(filePack(picture, rectAt(400, 20, 100, 100), "{file-p}"));
    ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->createProgCoreObj());
    EXPECT_FALSE(program->isClockSync());

    Probe probe({1253, 1254, 1256});
    log.clear();
    program->open(output, true);
    EXPECT_EQ(probe.ids(), QList<int>({1253, 1256, 1254}));

    ASSERT_NE(program->renderCanvas(), nullptr);
    EXPECT_EQ(program->renderCanvas()->name(), "Canvas_晚会");
    EXPECT_EQ(program->renderStage(), output);
    EXPECT_EQ(output->programList(), QList<ZProgramItem *>({program}));
    EXPECT_TRUE(program->isOutput());
    EXPECT_TRUE(program->isVisible());

    ASSERT_EQ(program->getLayers().size(), 1);
    ZProgramLayerItem *layer = program->getLayer(0);
    EXPECT_TRUE(layer->pack().isSameNode(layerPack));
    const QList<ZProgramFileItemBase *> files = program->getAllFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0)->guid(), "{file-v}");
    EXPECT_EQ(files.at(1)->guid(), "{file-p}");
    // The live file packs are the packs of the tree, in order.
    ASSERT_EQ(layerPack.childCount(), 2);
    EXPECT_TRUE(layerPack.child(0).isSameNode(files.at(0)->pack()));
    EXPECT_TRUE(layerPack.child(1).isSameNode(files.at(1)->pack()));

    ZRenderRectBase *rect = files.at(0)->renderRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->name(), "File[clip.mp4]->Canvas[Canvas_晚会]");
    EXPECT_EQ(rect->transformMode(), 2) << "a real-side stage";
    EXPECT_EQ(pointRectToString(rect->dstRect()), "10,20,330,20,10,200,330,200");
    recording::RenderItem *item = itemOf(files.at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->source, static_cast<IZorvaneRenderObject *>(files.at(0)->coreObj()));
    EXPECT_EQ(item->destination, static_cast<IZorvaneRenderObject *>(program->renderCanvas()->renderTarget()));
    // Taken out of the top-level list and given to the engine program.
    EXPECT_FALSE(engine->topItems.contains(item));
    EXPECT_TRUE(programOf(program)->items.contains(item));
    EXPECT_EQ(programOf(program)->items.size(), 2);
    EXPECT_EQ(fileOf(files.at(0))->path, "/media/clip.mp4");

    EXPECT_EQ(program->getFileIndexInProgram(files.at(1)), 1);
    EXPECT_EQ(program->fileCount(MT_Picture), 1);
    EXPECT_TRUE(program->haveMediaType(MT_Video));
    EXPECT_FALSE(program->isEmpty());
}

TEST_F(ProgramItems, DisplayVariantSkipsFilesOffTheScreens)
{
    ZConfiger::instance()->setConfigValue("ExeName", "Display");
    const stagetest::OneOutputOnCanvas shown(QRectF(0, 0, 1920, 1080));
    ZMediaItemBase *video = makeMedia(MT_Video, "a.mp4");
    ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "d", {"{l}"});
    pack.child(0).child(0).appendChild(filePack(video, rectAt(100, 100, 200, 200)));
    pack.child(0).child(0).appendChild(filePack(video, rectAt(3000, 100, 200, 200)));
    ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
    program->open(output, true);
    EXPECT_EQ(program->fileCount(), 1);
}

TEST_F(ProgramItems, ChangingALayerMovesItsPackAndItsEngineLevels)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramItem *program = makeProgram("p", 3);
    program->createProgCoreObj();
    program->open(preedit, true);
    ZProgramLayerItem *first = program->getLayer(0);
    ZProgramLayerItem *second = program->getLayer(1);
    place(first, video);
    place(first, video);
    place(second, video);
    EXPECT_FALSE(program->isOutput());
    EXPECT_TRUE(program->isPreedit());
    EXPECT_EQ(first->files().at(0)->renderRect()->transformMode(), 1);

    log.clear();
    program->changeLayer(first, 99);
    EXPECT_EQ(program->indexOf(first), 2) << "an index past the end means the last place";
    const ZDataPack layerList = program->bindData().child(0);
    EXPECT_TRUE(layerList.child(2).isSameNode(first->pack())) << "the saved order follows the layers";
    EXPECT_TRUE(layerList.child(0).isSameNode(second->pack()));
    const QString name0 = recording::nameOf(first->files().at(0)->renderItem());
    const QString name1 = recording::nameOf(first->files().at(1)->renderItem());
    const QString programName = recording::nameOf(program->coreObj());
    EXPECT_EQ(log.callsOf(programName),
              QStringList({programName + ".SetRenderItemLayer:" + name0 + "(1)",
                           programName + ".SetRenderItemLayer:" + name1 + "(2)"}));

    ZProgramItem other("{o}", "o");
    ZProgramLayerItem *foreign = other.addLayer("{fl}", "f", -1);
    program->changeLayer(foreign, 0);
    EXPECT_EQ(program->getLayers().size(), 3);
}

TEST_F(ProgramItems, DeletingALayer)
{
    ZProgramItem *program = makeProgram("p", 2);
    program->open(output, true);
    ZProgramLayerItem *layer = program->getLayer(0);
    ZDataPack layerPack = layer->pack();
    Probe probe({1257, 1287});
    program->setCurrentLayer(layer);
    program->setCurrentLayer(layer);
    EXPECT_EQ(probe.count(1287), 1);
    EXPECT_TRUE(program->deleteLayer(layer));
    EXPECT_EQ(probe.count(1257), 1);
    EXPECT_FALSE(layerPack.parent().isValid());
    EXPECT_EQ(program->getLayers().size(), 1);
    EXPECT_EQ(program->bindData().child(0).childCount(), 1);
    EXPECT_EQ(program->getCurrentLayer(), program->getLayer(0));
    EXPECT_EQ(program->getLayer(5), nullptr);
    EXPECT_FALSE(program->deleteLayer(nullptr)) << "nothing to remove";
}

TEST_F(ProgramItems, ClearingKeepsLockedFiles)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    ZProgramLayerItem *layer = program->getLayer(0);
    place(layer, video)->setLocked(true, false);
    ZProgramFileItemBase *loose = place(layer, video);
    place(layer, video)->setLocked(true, false);
    const QString looseGuid = loose->guid();
    EXPECT_EQ(program->clearContent(false, false), 2);
    EXPECT_EQ(layer->fileCount(), 2);
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->contains(looseGuid));
    for (const auto &file : layer->files())
        EXPECT_TRUE(file->isVisibleOnCanvas()) << "locked files stay shown";

    EXPECT_EQ(program->clearContent(true, true), 0);
    EXPECT_TRUE(program->getLayers().isEmpty());
}

TEST_F(ProgramItems, RectangleRotationAndNames)
{
    ZMediaItemBase *playlist = makeMedia(MT_Playlist, "a-long-playlist");
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    PointRect tilted{{{0, 0}, {100, -0.0001}, {0, 100}, {100, 100}}};
    ZProgramFileItemBase *file = place(program->getLayer(0), playlist, tilted);
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(file->renderRect()->angle(), 0.0f) << "a rotation that rounds to 360 is 0";
    EXPECT_EQ(file->renderRect()->name(), "File[a-long-p]->Canvas[Canvas_p]");

    PointRect turned{{{0, 0}, {0, 100}, {-100, 0}, {-100, 100}}};
    ZProgramFileItemBase *second = place(program->getLayer(0), playlist, turned);
    EXPECT_NEAR(second->renderRect()->angle(), 90.0, 0.01);
}

TEST_F(ProgramItems, SubtitlesArePlacedWithTheirRenderEffect)
{
    st_SubtitleMediaStru settings;
    settings.name = "news";
    settings.text = "Breaking";
    settings.scrollSpeed = 3;
    settings.scrollDirection = 2;
    settings.align = 4;
    auto *subtitle = ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), settings, nullptr);
    media.append(subtitle);
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    ZProgramFileItemBase *file = place(program->getLayer(0), subtitle);
    ASSERT_NE(file, nullptr);
    ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(ZSubtitleMediaItem::ScrollEffectType);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->typeName(), "ScrollText");
    EXPECT_TRUE(effect->getEffectEnabled());
    QVariantMap params;
    for (const RenderEffectParam &param : effect->getParams())
        params.insert(param.name, param.value);
    EXPECT_EQ(params.value("speed").toInt(), 3);
    EXPECT_EQ(params.value("scrollType").toInt(), 2);
    EXPECT_EQ(params.value("horAlignment").toInt(), 2) << "centred";
    EXPECT_EQ(params.value("srcTexTotalWidth").toInt(), subtitle->textSize().width());

    ZProgramFileItemBase *picture = place(program->getLayer(0), makeMedia(MT_Picture, "pic"));
    EXPECT_EQ(picture->renderRect()->renderEffectObj(32), nullptr) << "only subtitles carry it";
}

TEST_F(ProgramItems, SplitPartsOfADeviceStreamTakeTheirCellsOfTheGrid)
{
    ZMediaGroup devices(ZSafeObjectRegistry::createGuid(), "devices", 128);
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    // A 1920 x 1080 stream split 2 x 2: parts of 960 x 540, each added where the operator dropped it
    struct Cell
    {
        double x, y;
    };
    const QList<Cell> cells{{0, 0}, {960, 0}, {0, 540}, {960, 540}};
    QList<ZHttpMediaItem *> parts;
    for (const Cell &cell : cells) {
        auto *part = ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), "rtmp://127.0.0.1/live", &devices);
        media.append(part);
        parts.append(part);
        part->setSplitChild(true);
        part->setRegion(rectAt(cell.x, cell.y, 960, 540));
        ZProgramFileItemBase *file = ZProgramManager::instance()->createFileItem(
            ZSafeObjectRegistry::createGuid(), part, nullptr, program->getLayer(0), rectAt(100, 100, 200, 100), 0,
            false, true, true);
        ASSERT_NE(file, nullptr);
        const PointRect expected = rectAt(cell.x, cell.y, 960, 540);
        EXPECT_TRUE(pointRectEquals(file->fileInfo()->position, expected))
            << pointRectToString(file->fileInfo()->position).toStdString() << " for the cell at " << cell.x << ","
            << cell.y;
        EXPECT_TRUE(pointRectEquals(file->renderRect()->dstRect(), expected));
        // A stored item of the part (a reopened project, a copy) keeps where the operator moved it
        ZProgramFileItemBase *stored = place(program->getLayer(0), part, rectAt(100, 100, 200, 100));
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(pointRectEquals(stored->renderRect()->dstRect(), rectAt(100, 100, 200, 100)));
    }

    // A whole stream and a file stay where they were put
    auto *whole = ZHttpMediaItem::create(ZSafeObjectRegistry::createGuid(), "rtmp://127.0.0.1/whole", &devices);
    media.append(whole);
    parts.append(whole);
    ZProgramFileItemBase *stream = ZProgramManager::instance()->createFileItem(
        ZSafeObjectRegistry::createGuid(), whole, nullptr, program->getLayer(0), rectAt(10, 20, 300, 200), 0, false,
        true, true);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(pointRectEquals(stream->renderRect()->dstRect(), rectAt(10, 20, 300, 200)));
    ZProgramFileItemBase *video = place(program->getLayer(0), makeMedia(MT_Video, "clip"), rectAt(5, 5, 50, 50));
    EXPECT_TRUE(pointRectEquals(video->renderRect()->dstRect(), rectAt(5, 5, 50, 50)));
    for (ZHttpMediaItem *part : parts)
        devices.removeChild(part, false);
}

TEST_F(ProgramItems, HitPointPrefersSoundOnTop)
{
    ZMediaItemBase *picture = makeMedia(MT_Picture, "pic");
    ZMediaItemBase *sound = makeMedia(MT_Audio, "song");
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    ZProgramFileItemBase *soundFile = place(program->getLayer(0), sound, rectAt(0, 0, 50, 50));
    ZProgramFileItemBase *pictureFile = place(program->getLayer(0), picture, rectAt(0, 0, 100, 100));
    EXPECT_TRUE(soundFile->renderRect()->isDelegate());
    EXPECT_EQ(soundFile->renderRect()->renderFrame(), nullptr);
    // A sound has no picture to fade: its effectors fade the volume only
    ASSERT_FALSE(soundFile->renderRect()->effectorList().isEmpty());
    for (const QSharedPointer<ZRenderEffectorBase> &effector : soundFile->renderRect()->effectorList()) {
        EXPECT_FALSE(effector->isAlphaEnabled()) << effector->type();
        EXPECT_TRUE(effector->isVolumeEnabled()) << effector->type();
    }
    for (const QSharedPointer<ZRenderEffectorBase> &effector : pictureFile->renderRect()->effectorList())
        EXPECT_TRUE(effector->isAlphaEnabled()) << effector->type();
    QList<ZProgramFileItemBase *> hits;
    program->getFileItemsHitPoint(QPointF(10, 10), hits);
    EXPECT_EQ(hits, QList<ZProgramFileItemBase *>({pictureFile, soundFile}));
    EXPECT_EQ(program->getTopFileItemHitPoint(QPointF(10, 10)), soundFile);
    EXPECT_EQ(program->getTopFileItemHitPoint(QPointF(80, 80)), pictureFile);
    EXPECT_EQ(program->getTopFileItemHitPoint(QPointF(500, 500)), nullptr);
    EXPECT_EQ(program->getOneProgramFileAuioEnabled(nullptr), soundFile);
    EXPECT_EQ(program->getOneProgramFileAuioEnabled(soundFile), nullptr);
}

namespace {
// Shows the canvas at half its size
class HalfSizeMapper : public ZPointRectMapper
{
public:
    PointRect mapToView(const PointRect &rect) const override { return scaled(rect, 0.5); }
    PointRect mapToCanvas(const PointRect &rect) const override { return scaled(rect, 2.0); }
    int toCanvasLength(int length) const override { return length * 2; }

private:
    static PointRect scaled(PointRect rect, double factor)
    {
        for (PointD &corner : rect.pt) {
            corner.x *= factor;
            corner.y *= factor;
        }
        return rect;
    }
};
} // namespace

// A rectangle in transform mode 2 is hit where its mapper shows it, others where they stand
TEST_F(ProgramItems, HitPointMapsTransformModeTwoThroughTheMapper)
{
    ZProgramItem *program = makeProgram("p");
    program->open(output, true);
    ZProgramFileItemBase *pictureFile = place(program->getLayer(0), makeMedia(MT_Picture, "pic"), rectAt(0, 0, 100, 100));
    ZRenderRectBase *rect = pictureFile->renderRect();
    HalfSizeMapper mapper;
    rect->info().mapper = &mapper;
    struct Case
    {
        int mode;
        QPointF point;
        bool hit;
    };
    const Case cases[] = {{2, QPointF(40, 40), true}, {2, QPointF(80, 80), false},
                          {1, QPointF(80, 80), true}, {1, QPointF(120, 120), false}};
    const int mode = rect->info().mode;
    for (const Case &c : cases) {
        rect->info().mode = c.mode;
        EXPECT_EQ(program->getTopFileItemHitPoint(c.point) == pictureFile, c.hit)
            << "mode " << c.mode << " at " << c.point.x();
    }
    rect->info().mode = mode;
    rect->info().mapper = nullptr;
}

TEST_F(ProgramItems, MergingRenamesClashingLayersAndShiftsOffsets)
{
    ZProgramItem *base = makeProgram("base", 1);
    base->open(output, true);
    base->getLayer(0)->setName("灯光");
    struct Case
    {
        QString name;
        QString merged;
    } cases[] = {{"灯光", "灯光-1"}, {"x-3", "x-4"}, {"x-y", "x-1"}};
    ZProgramItem *other = makeProgram("other", 0);
    other->open(output, true);
    other->setInsertOffset(500);
    base->addLayer("{x3}", "x-3", -1);
    base->addLayer("{xy}", "x-y", -1);
    for (const Case &c : cases)
        other->addLayer(ZSafeObjectRegistry::createGuid(), c.name, -1);
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramFileItemBase *file = place(other->getLayer(0), video);
    ZPlayProperty property = file->playProperty();
    property.offset = 100;
    file->setPlayProperty(property, false);

    const ZDataPack merged = base->merge({other}, false, true);
    const QStringList names = programNames(merged.child(0));
    EXPECT_EQ(names, QStringList({"灯光", "x-3", "x-y", "灯光-1", "x-4", "x-1"}));
    EXPECT_EQ(other->getLayer(0)->name(), "灯光-1") << "the live layer itself is renamed";
    const ZDataPack mergedFile = merged.child(0).child(3).child(0);
    EXPECT_EQ(mergedFile.name(), "file");
    EXPECT_EQ(mergedFile.value("offsettime").toLongLong(), 600);
    EXPECT_FALSE(mergedFile.isBound()) << "a merged pack is a copy";

    const ZDataPack unshifted = base->merge({other}, false, false);
    EXPECT_EQ(unshifted.child(0).child(3).child(0).value("offsettime").toInt(), 0);

    EXPECT_EQ(ZProgramItem::mergeProgramsPack({base, other}, "合并").name(), "unkown");
    EXPECT_TRUE(ZProgramItem::mergeProgramsPack({base, other}, "合并").isEmpty());
    const ZDataPack single = ZProgramItem::mergeProgramsPack({other}, "合并");
    EXPECT_EQ(single.value("name").toString(), "合并");
}

TEST_F(ProgramItems, MainProgramLeadsAMerge)
{
    ZPrePlanMediaItem preplan(QString(), ZDataPack(), QString(), nullptr, 0);
    preplan.setDataType(1);
    ZProgramItem *main = makeProgram("main", 1);
    main->setFromPreplan(&preplan);
    ZProgramItem *extra = makeProgram("extra", 1);
    main->open(output, true);
    extra->open(output, true);
    EXPECT_TRUE(main->isMain());
    EXPECT_EQ(preplan.programs(), QList<ZProgramItem *>({main}));
    const ZDataPack merged = ZProgramItem::mergeProgramsPack({extra, main}, "全部");
    EXPECT_EQ(merged.value("guid").toString(), main->guid());
    EXPECT_EQ(merged.child(0).childCount(), 2);
    EXPECT_EQ(merged.value("name").toString(), "全部");
    EXPECT_EQ(main->getName(), "main") << "the live program keeps its name";
}

TEST_F(ProgramItems, StatePackCarriesFilesPlayingState)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZMediaItemBase *pdf = makeMedia(MT_PDF, "doc.pdf");
    ZProgramItem *program = makeProgram("p");
    program->createProgCoreObj();
    program->open(output, true);
    ZProgramFileItemBase *v = place(program->getLayer(0), video);
    ZProgramFileItemBase *d = place(program->getLayer(0), pdf);
    fileOf(v)->position = 4200;
    reportFileState(v, PS_PLAYING);
    programOf(program)->progress = 777;
    program->setInvokeType(2);

    ZDataPack state;
    program->packdata(state);
    EXPECT_EQ(state.name(), "Program");
    EXPECT_EQ(state.value("invokeType").toInt(), 2);
    EXPECT_EQ(state.value("stage").toString(), output->guid());
    EXPECT_EQ(state.runtimeValue("runtime_progress").toLongLong(), 777);
    bool ok = false;
    const ZDataPack files = ZDataPack::fromByteArray(state.runtimeValue("runtime_files").toByteArray(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(files.childCount(), 2);
    EXPECT_EQ(files.child(0).name(), "runtime_file");
    EXPECT_EQ(files.child(0).value("guid").toString(), v->guid());
    EXPECT_TRUE(files.child(0).value("bAutoPlay").toBool());
    EXPECT_EQ(files.child(0).value("llCurPos").toLongLong(), 4200);
    EXPECT_FALSE(files.child(0).containsRuntime("runtime_iCurrentPage"));
    EXPECT_EQ(files.child(1).runtimeValue("runtime_iCurrentPage").toInt(), 1);
    EXPECT_EQ(files.child(1).value("guid").toString(), d->guid());
}

TEST_F(ProgramItems, ClosingGivesEverythingBack)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZProgramItem *program = makeProgram("p");
    program->createProgCoreObj();
    program->open(output, true);
    ZProgramFileItemBase *file = place(program->getLayer(0), video);
    const QString programName = recording::nameOf(program->coreObj());
    const QString fileGuid = file->guid();
    Probe probe({1255, 1261});
    EXPECT_TRUE(program->close());
    EXPECT_EQ(probe.ids(), QList<int>({1255, 1261}));
    EXPECT_EQ(program->renderCanvas(), nullptr);
    EXPECT_TRUE(output->canvases().isEmpty());
    EXPECT_EQ(program->coreObj(), nullptr);
    EXPECT_TRUE(log.calls.contains("engine.RemoveProgram:" + programName + "()"));
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->contains(fileGuid));
    EXPECT_TRUE(engine->files.isEmpty()) << "the media item ended the file object with its last holder";
}

TEST_F(ProgramItems, TakingDataClosesAndFindsThePreplan)
{
    ZPrePlanMediaItem preplan(QString(), ZDataPack(), QString(), nullptr, 0);
    preplan.setDataType(1);
    ZProgramItem *program = makeProgram("p");
    program->createProgCoreObj();
    ZDataPack pack = ZProgramItem::makeProgramPack(program->guid(), "renamed", {});
    pack.setValue("from", preplan.guid());
    program->setData(pack);
    EXPECT_EQ(program->coreObj(), nullptr) << "an engine program is closed first";
    EXPECT_EQ(program->fromPreplan(), &preplan);
    EXPECT_EQ(program->getName(), "renamed");
    EXPECT_TRUE(program->bindData().isSameNode(pack));

    ASSERT_TRUE(program->createProgCoreObj());
    EXPECT_TRUE(program->isClockSync()) << "a main pre-plan's program runs in sync mode";
    EXPECT_TRUE(log.calls.contains(recording::nameOf(program->coreObj()) + ".SetSyncMode(1)"));

    ZDataPack unknown = ZProgramItem::makeProgramPack(program->guid(), "x", {});
    unknown.setValue("from", "{no-such-preplan}");
    program->setData(unknown);
    EXPECT_EQ(program->fromPreplan(), &preplan) << "a link that names nothing leaves the link";
}

TEST_F(ProgramItems, RenameMessageAndTimeLineRefresh)
{
    ZProgramItem *program = makeProgram("旧名");
    ZMediaItemBase *item = makeMedia(MT_Video, "新名");
    Probe probe({1503});
    zmsg::post<ZMsg::MediaRenamed>(nullptr, std::make_pair(QString("其他"), item), false);
    EXPECT_EQ(program->getName(), "旧名");
    zmsg::post<ZMsg::MediaRenamed>(nullptr, std::make_pair(QString("旧名"), item), false);
    EXPECT_EQ(program->getName(), "新名");
    EXPECT_EQ(probe.count(1503), 1);
}

TEST_F(ProgramItems, SharedObjectsOfClonedPreplansAndContinuedProgress)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZPrePlanMediaItem original(QString(), ZDataPack(), QString(), nullptr, 0);
    ZPrePlanMediaItem clone(QString(), ZDataPack(), QString(), nullptr, 0);
    clone.setCloneSource(&original);

    ZProgramItem *first = makeProgram("first");
    first->setFromPreplan(&original);
    first->open(preedit, true);
    ZProgramFileItemBase *placed = place(first->getLayer(0), video);

    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZDataPack pack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "second", {"{l}"});
    pack.child(0).child(0).appendChild(filePack(video, rectAt(0, 0, 10, 10)));
    ZProgramItem *second = ZProgramManager::instance()->createProgram(pack);
    second->setFromPreplan(&clone);
    second->open(preedit, true);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ASSERT_EQ(second->fileCount(), 1);
    EXPECT_EQ(second->getAllFiles().at(0)->coreObj(), placed->coreObj()) << "the clone's file shares the object";

    // On the output stage a file that continues its progress takes over the object and play
    // settings of the same media in the program standing there.
    ZProgramItem *leaving = makeProgram("leaving");
    leaving->open(output, true);
    ZProgramFileItemBase *playing = place(leaving->getLayer(0), video);
    zvtest::changeRecord(playing)->playMode = 2;
    zvtest::changeRecord(playing)->playCount = 3;
    ZDataPack next = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "next", {"{n}"});
    ZDataPack continued = filePack(video, rectAt(0, 0, 10, 10));
    continued.setValue("continueProgress", true);
    next.child(0).child(0).appendChild(continued);
    ZProgramItem *coming = ZProgramManager::instance()->createProgram(next);
    coming->open(output, true);
    ZProgramFileItemBase *taken = coming->getAllFiles().at(0);
    EXPECT_EQ(taken->coreObj(), playing->coreObj());
    EXPECT_EQ(taken->playMode(), 2);
    EXPECT_EQ(taken->playCount(), 3);
}
