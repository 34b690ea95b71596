// Placement and effect commands of program file items, on the show model.
#include <QCoreApplication>

#include "actions/commands/cmdaddeffectex.h"
#include "actions/commands/cmdeffectparams.h"
#include "actions/commands/cmdmodifyeffectex.h"
#include "model/effects/zpicturehandletable.h"
#include <QImage>
#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdremoveeffect.h"
#include "actions/commands/cmdsetrenderlevel.h"
#include "filecommandfixture.h"
#include "base/core/zmessages.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/st_covermaskstru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/rects/zpointrectmapper.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "drivers/remote/zwebsocketmanager.h"

using namespace filecommandtest;
using showtest::rectAt;

namespace {
ZCMD::ZCommandPtr fromPeer(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}

// The 2602 lists that reach the remote-control server object.
class PlacementWatch : public QObject
{
public:
    QList<QList<ZProgramFileItemBase *>> lists;
    PlacementWatch() { ZWebSocketManager::instance()->installEventFilter(this); }
    ~PlacementWatch() override { ZWebSocketManager::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const auto moved = zmsg::read<ZMsg::FilesMoved>(event))
            lists << *moved;
        return false;
    }
};
} // namespace

TEST_F(FileCommandTest, ChangeRenderRectPlacesTheFoundItemsAndTellsTheRemoteServer)
{
    ZProgramFileItemBase *a = place(program->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *b = place(program->getLayer(0), makeMedia(MT_Video, "b"));
    PlacementWatch watch;
    const QList<st_RectChangeStru> changes{{a->guid(), rectAt(10.5, 20, 100, 50), 15.0f},
                                          {"{gone}", rectAt(0, 0, 1, 1), 0.0f},
                                          {b->guid(), rectAt(0, 0, 1920, 1080), 30.0f}};
    auto command = QSharedPointer<CmdImpl::ProgramFile::ChangeRenderRect>::create(changes);
    EXPECT_EQ(command->rectTexts().at(0), "10.5,20,110.5,20,10.5,70,110.5,70");
    EXPECT_EQ(command->rectTexts().at(2), "0,0,1920,0,0,1080,1920,1080");
    ZCMD::executeCommand(fromPeer(command));
    EXPECT_EQ(pointRectToString(a->fileInfo()->position), pointRectToString(rectAt(10.5, 20, 100, 50)));
    EXPECT_FLOAT_EQ(a->fileInfo()->angle, 15.0f);
    EXPECT_FLOAT_EQ(b->renderRect()->angle(), 30.0f);
    EXPECT_EQ(pointRectToString(b->renderRect()->dstRect()), pointRectToString(rectAt(0, 0, 1920, 1080)));
    QCoreApplication::processEvents();
    ASSERT_EQ(watch.lists.size(), 1) << "queued, to the remote-control server only";
    EXPECT_EQ(watch.lists.at(0), (QList<ZProgramFileItemBase *>{a, b})) << "a missing item is skipped";

    ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::ChangeRenderRect>::create(QList<st_RectChangeStru>{}));
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.lists.size(), 1) << "nothing changed, nothing sent";
}

namespace {
// A view showing the canvas at half its size, shifted by 7 pixels.
class HalfSizeView : public ZPointRectMapper
{
public:
    PointRect mapToView(const PointRect &rect) const override { return scaled(rect, 0.5, 7); }
    PointRect mapToCanvas(const PointRect &rect) const override { return scaled(rect, 2, -14); }
    int toCanvasLength(int length) const override { return length * 2; }

private:
    static PointRect scaled(const PointRect &rect, double factor, double shift)
    {
        PointRect out = rect;
        for (PointD &corner : out.pt)
            corner = {corner.x * factor + shift, corner.y * factor + shift};
        return out;
    }
};
} // namespace

TEST_F(FileCommandTest, ChangeRenderRectAlsoMapsAWindowDelegatesRectangle)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "a"));
    static HalfSizeView view; // outlives the rectangle
    const st_RenderRectInfo &shown = file->renderRect()->info();
    st_RenderRectInfo info;
    info.owner = file;
    info.srcObj = shown.srcObj;
    info.srcType = shown.srcType;
    info.dstObj = shown.dstObj;
    info.dstCanvas = shown.dstCanvas;
    info.mapper = &view;
    info.dstRect = rectAt(0, 0, 50, 50);
    ZRenderRectManager::instance()->removeRenderRect(file->renderRect());
    ZRenderRectBase *delegate = ZRenderRectManager::instance()->addRenderRectDelegate(info);
    ASSERT_NE(delegate, nullptr);
    ASSERT_EQ(file->renderRect(), delegate);

    const PointRect place = rectAt(100, 40, 200, 100);
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::ChangeRenderRect>::create(
        QList<st_RectChangeStru>{{file->guid(), place, 0.0f}})));
    EXPECT_EQ(pointRectToString(delegate->dstRect()), pointRectToString(place)) << "the canvas rectangle";
    EXPECT_EQ(pointRectToString(delegate->info().dstRect), pointRectToString(rectAt(57, 27, 100, 50)))
        << "the view's image of it, which the engine draws";
    EXPECT_EQ(pointRectToString(file->fileInfo()->position), pointRectToString(place));
}

TEST_F(FileCommandTest, SetRenderLevelMovesWithinTheLayerOnly)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    ZProgramFileItemBase *a = place(layer, makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *b = place(layer, makeMedia(MT_Video, "b"));
    showtest::Probe moved({1286});
    for (int level : {-1, 2, 0}) {
        ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::SetRenderLevel>::create(a->guid(), level)));
        EXPECT_EQ(layer->indexOf(a), 0) << level;
    }
    EXPECT_EQ(moved.count(1286), 0);
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::SetRenderLevel>::create(a->guid(), 1)));
    EXPECT_EQ(layer->indexOf(a), 1);
    EXPECT_EQ(layer->indexOf(b), 0);
}

TEST_F(FileCommandTest, AddEffectExFilesThePackOnceAndRemoveEffectTakesItAway)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    showtest::Probe effects({1295, 1296, 1297});
    ZDataPack effect;
    effect.setValue("type", ZRenderEffects::Mosaic);
    effect.setValue("enable", false);
    effect.setValue("lineEdit", true);
    effect.setValue("ph", 0.125f);
    auto add = QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), effect);
    ZCMD::executeCommand(fromPeer(add));
    ZRenderEffectObj *mosaic = file->renderRect()->renderEffectObj(ZRenderEffects::Mosaic);
    ASSERT_NE(mosaic, nullptr);
    EXPECT_EQ(file->renderRect()->effectObjList(true).size(), 1);
    EXPECT_FALSE(mosaic->getEffectEnabled()) << "the nested switch ran";
    EXPECT_FLOAT_EQ(effectParamFloat(mosaic->getParams(), "ph"), 0.125f);
    EXPECT_FLOAT_EQ(effectParamFloat(mosaic->getParams(), "width"),
                    effectParamFloat(effectDefaultParams(ZRenderEffects::Mosaic), "width"))
        << "the others keep the catalogue's values";
    EXPECT_FALSE(effectParamFloat(mosaic->getParams(), "lineEdit")) << "\"lineEdit\" is no parameter";
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1);
    EXPECT_EQ(file->fileInfo()->Effects.child(0).name(), "effect");
    EXPECT_EQ(file->fileInfo()->Effects.child(0).value("type").toInt(), ZRenderEffects::Mosaic);
    EXPECT_EQ(effects.ids(), (QList<int>{1297, 1295}));
    EXPECT_EQ(effects.payload<int>(1), ZRenderEffects::Mosaic);

    effects.clear();
    ZCMD::executeCommand(fromPeer(add));
    EXPECT_TRUE(effects.ids().isEmpty()) << "a second run changes nothing";
    EXPECT_EQ(file->fileInfo()->Effects.childCount(), 1);

    ZDataPack border;
    border.setValue("type", ZRenderEffects::Border);
    border.setValue("enable", true);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), border));
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 2) << "another type joins the same \"Effects\"";
    EXPECT_EQ(file->fileInfo()->Effects.child(1).value("type").toInt(), ZRenderEffects::Border);
    effects.clear();

    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::RemoveEffect>::create(file->guid(), ZRenderEffects::Mosaic)));
    EXPECT_EQ(file->renderRect()->renderEffectObj(ZRenderEffects::Mosaic), nullptr);
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1) << "its pack leaves \"Effects\" too";
    EXPECT_EQ(file->fileInfo()->Effects.child(0).value("type").toInt(), ZRenderEffects::Border);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::RemoveEffect>::create(file->guid(), ZRenderEffects::Mosaic));
    EXPECT_EQ(effects.ids(), (QList<int>{1296, 1296})) << "also for a type the item lacks";
}

TEST_F(FileCommandTest, EditingADisabledEffectKeepsItDisabledAndTheCoverTakesTheSentMask)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    ZDataPack mosaic;
    mosaic.setValue("type", ZRenderEffects::Mosaic);
    mosaic.setValue("enable", false);
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), mosaic)));
    ZRenderEffectObj *added = file->renderRect()->renderEffectObj(ZRenderEffects::Mosaic);
    ASSERT_NE(added, nullptr);
    ASSERT_FALSE(added->getEffectEnabled());
    // An edit pack as the parameter editors build it, "enable" true among its values
    ZDataPack edit;
    edit.setValue("type", ZRenderEffects::Mosaic);
    edit.setValue("enable", true);
    edit.setValue("ph", 0.375f);
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::ModifyEffectEx>::create(file->guid(), QVariant(), edit)));
    EXPECT_FLOAT_EQ(effectParamFloat(added->getParams(), "ph"), 0.375f) << "the value reached the effect";
    EXPECT_FALSE(added->getEffectEnabled()) << "an edit leaves the switch alone";

    // The cover's mask travels as the text of its last parameter and becomes the item's mask
    const RenderEffectParams coverDefaults = effectDefaultParams(ZRenderEffects::Mask);
    ASSERT_FALSE(coverDefaults.isEmpty());
    st_CoverMaskStru sent;
    sent.kind = 10;
    sent.size = QSize(100, 50);
    sent.points = {QPointF(0, 0), QPointF(100, 0), QPointF(50, 50)};
    sent.reversed = true;
    ZDataPack cover;
    cover.setValue("type", ZRenderEffects::Mask);
    cover.setValue("enable", true);
    cover.setValue(coverDefaults.last().name, maskToString(sent));
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), cover)));
    ASSERT_NE(file->renderRect()->renderEffectObj(ZRenderEffects::Mask), nullptr);
    EXPECT_TRUE(file->fileInfo()->mask == sent) << "not this host's own mask record";

    st_CoverMaskStru changed;
    changed.kind = 3;
    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::ModifyEffectEx>::create(
        file->guid(), QVariant(maskToString(changed)), cover)));
    EXPECT_EQ(file->fileInfo()->mask.kind, 3);
    EXPECT_FALSE(file->fileInfo()->mask.reversed);
}

// A pack handed over to the edit command: what goes out never carries this process's picture
// handles, a pack that sits in a tree stays there, and the values reach the effect
TEST_F(FileCommandTest, AHandedOverEditPackGoesOutWithoutHandlesAndLeavesItsTreeAlone)
{
    using CmdImpl::ProgramFile::ModifyEffectEx;
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    file->addEffectToFile(ZRenderEffects::Mosaic, {});
    ZRenderEffectObj *mosaic = file->renderRect()->renderEffectObj(ZRenderEffects::Mosaic);
    ASSERT_NE(mosaic, nullptr);

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString handle = ZPictureHandleTable::instance()->add(picture);
    ASSERT_TRUE(ZPictureHandleTable::isHandle(handle));
    ZDataPack withHandle = ZRenderEffectObj::getDataPackByParamPackage(ZRenderEffects::Mosaic, {{"ph", 0.25f}});
    withHandle.setValue("coverImage", handle);
    const ZDataPack kept = withHandle;
    ModifyEffectEx sending(file->guid(), QVariant(), std::move(withHandle), ModifyEffectEx::OwnPack{});
    ASSERT_EQ(sending.packRef().childCount(), 1);
    EXPECT_FALSE(sending.packRef().child(0).contains("coverImage")) << "a handle means nothing to a peer";
    EXPECT_FLOAT_EQ(sending.packRef().child(0).value("ph").toFloat(), 0.25f);
    EXPECT_TRUE(kept.contains("coverImage")) << "the handed pack keeps its handle for this process";

    ZDataPack tree;
    ZDataPack inTree = ZRenderEffectObj::getDataPackByParamPackage(ZRenderEffects::Mosaic, {{"ph", 0.5f}});
    tree.appendChild(inTree);
    ModifyEffectEx fromTree(file->guid(), QVariant(), ZDataPack(inTree), ModifyEffectEx::OwnPack{});
    ASSERT_EQ(tree.childCount(), 1) << "the tree keeps its pack";
    EXPECT_TRUE(tree.child(0).isSameNode(inTree));
    ASSERT_EQ(fromTree.packRef().childCount(), 1);
    EXPECT_FALSE(fromTree.packRef().child(0).isSameNode(inTree));
    EXPECT_TRUE(fromTree.packRef().child(0) == inTree);

    // Through the item: the value reaches the effect, and the command rebuilt from its pack is the same
    file->modifyEffectParams(ZRenderEffects::Mosaic, {{"ph", 0.125f}});
    EXPECT_FLOAT_EQ(effectParamFloat(mosaic->getParams(), "ph"), 0.125f);
    ZCMD::executeCommand(fromPeer(QSharedPointer<ModifyEffectEx>::create(sending.packRef())));
    EXPECT_FLOAT_EQ(effectParamFloat(mosaic->getParams(), "ph"), 0.25f);
}

TEST_F(FileCommandTest, StoredMarqueesUnderTheirFormerNumberReadAsMarquees)
{
    struct Case
    {
        const char *what;
        int type;
        bool marquee;
        int read;
    };
    for (const Case &c : {Case{"marquee saved as 18", ZRenderEffects::FormerMarquee, true, ZRenderEffects::Marquee},
                          Case{"other effect 18", ZRenderEffects::FormerMarquee, false, ZRenderEffects::FormerMarquee},
                          Case{"marquee saved as 28", ZRenderEffects::Marquee, true, ZRenderEffects::Marquee},
                          Case{"mosaic", ZRenderEffects::Mosaic, false, ZRenderEffects::Mosaic}}) {
        ZDataPack stored;
        stored.setName("file");
        ZDataPack effects;
        effects.setName("Effects");
        ZDataPack effect;
        effect.setName("effect");
        effect.setValue("type", c.type);
        if (c.marquee) {
            effect.setValue("singleLength", 100.0f);
            effect.setValue("colorList", "#ff0000");
        }
        effects.appendChild(effect);
        stored.appendChild(effects);
        st_ProgramFileInfoStru record;
        record.unpack(stored);
        ASSERT_EQ(record.Effects.childCount(), 1) << c.what;
        EXPECT_EQ(record.Effects.child(0).value("type").toInt(), c.read) << c.what;
    }
    QString display;
    QString engine;
    EXPECT_TRUE(effectNamesByType(ZRenderEffects::Marquee, display, engine));
    EXPECT_EQ(engine, QStringLiteral("Horse_race_lamp"));
    EXPECT_TRUE(effectNamesByType(ZRenderEffects::FormerMarquee, display, engine));
    EXPECT_NE(engine, QStringLiteral("Horse_race_lamp")) << "18 is not the marquee";
    for (int type : {ZRenderEffects::Mosaic, ZRenderEffects::Border})
        EXPECT_FALSE(effectDefaultParams(type).isEmpty()) << type;
}

TEST_F(FileCommandTest, MarqueeParametersReachTheEngineOnlyWhileTheBorderFits)
{
    struct Case
    {
        float border;
        int width;
        int height;
        bool push;
    };
    for (const Case &c : {Case{539.9f, 1920, 1080, true}, Case{540.0f, 1920, 1080, false},
                          Case{539.0f, 1920, 1079, false}, Case{0.0f, 1, 1, false}, Case{0.0f, 2, 2, true}}) {
        const RenderEffectParams params{{"borderwidth", c.border}};
        EXPECT_EQ(CmdImpl::marqueePushes(params, c.width, c.height), c.push)
            << c.border << " on " << c.width << "x" << c.height;
    }
}

TEST_F(FileCommandTest, ListFormEffectsArriveFromPeersAndKeepPicturesLocal)
{
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "v"));
    showtest::Probe effects({1295, 1297});
    const QString handle = ZPictureHandleTable::instance()->add(QImage(4, 4, QImage::Format_ARGB32));
    ZDataPack pack;
    pack.setValue(ZDataPack::indexedKey(0), file->guid());
    pack.setValue(ZDataPack::indexedKey(1), ZRenderEffects::HSLA);
    pack.setValue(ZDataPack::indexedKey(2), 0);
    // Values go by position, in the catalogue's order
    RenderEffectParams params = effectDefaultParams(ZRenderEffects::HSLA);
    params[0].value = 0.5f; // "alpha"
    params.append({"texture", handle});
    pack.appendChild(CmdImpl::effectParamsToPack(params));
    EXPECT_EQ(pack.child(0).childCount(), 4) << "a picture handle is not written";
    ZCMD::executeCommand(ZCMD::createCommand(518, pack));
    ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(ZRenderEffects::HSLA);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->getEffectEnabled());
    EXPECT_FLOAT_EQ(effectParamFloat(effect->getParams(), "alpha"), 0.5f);

    pack.child(0).child(0).setValue(ZDataPack::indexedKey(2), 0.25f);
    ZCMD::executeCommand(ZCMD::createCommand(521, pack));
    EXPECT_FLOAT_EQ(effectParamFloat(effect->getParams(), "alpha"), 0.25f);
    EXPECT_EQ(effects.ids(), (QList<int>{1295, 1297}));

    ZDataPack withPicture;
    withPicture.setValue("type", ZRenderEffects::Clip);
    withPicture.setValue("picture", handle);
    auto add = QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), withPicture);
    EXPECT_FALSE(add->pack().child(0).contains("picture")) << "no picture handle leaves this process";
    ZPictureHandleTable::instance()->remove(handle);
}
