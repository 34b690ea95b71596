// Placement and effect commands of program file items, on the show model.
#include <QCoreApplication>

#include "cmdaddeffectex.h"
#include "cmdchangerenderrect.h"
#include "cmdremoveeffect.h"
#include "cmdsetrenderlevel.h"
#include "filecommandfixture.h"
#include "zanydataevent.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zmediaitembase.h"
#include "zmediatypes.h"
#include "zpointrect.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zrendereffectcatalogue.h"
#include "zrenderrectbase.h"
#include "zwebsocketmanager.h"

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
        if (int(event->type()) == 2602)
            lists << std::any_cast<QList<ZProgramFileItemBase *>>(static_cast<ZAnyDataEvent *>(event)->payload);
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
    effect.setValue("type", ZRenderEffects::HSLA);
    effect.setValue("enable", false);
    effect.setValue("lineEdit", true);
    effect.setValue("alpha", 0.5f);
    auto add = QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(file->guid(), effect);
    ZCMD::executeCommand(fromPeer(add));
    ASSERT_NE(file->renderRect()->renderEffectObj(ZRenderEffects::HSLA), nullptr);
    EXPECT_FALSE(file->renderRect()->renderEffectObj(ZRenderEffects::HSLA)->isEnabled()) << "the nested switch ran";
    ASSERT_EQ(file->fileInfo()->Effects.childCount(), 1);
    EXPECT_EQ(file->fileInfo()->Effects.child(0).name(), "effect");
    EXPECT_EQ(effects.ids(), (QList<int>{1297, 1295}));
    EXPECT_EQ(effects.payload<int>(1), ZRenderEffects::HSLA);

    effects.clear();
    ZCMD::executeCommand(fromPeer(add));
    EXPECT_TRUE(effects.ids().isEmpty()) << "a second run changes nothing";
    EXPECT_EQ(file->fileInfo()->Effects.childCount(), 1);

    ZCMD::executeCommand(fromPeer(QSharedPointer<CmdImpl::ProgramFile::RemoveEffect>::create(file->guid(), ZRenderEffects::HSLA)));
    EXPECT_EQ(file->renderRect()->renderEffectObj(ZRenderEffects::HSLA), nullptr);
    EXPECT_EQ(file->fileInfo()->Effects.childCount(), 0) << "its pack leaves \"Effects\" too";
    ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::RemoveEffect>::create(file->guid(), ZRenderEffects::HSLA));
    EXPECT_EQ(effects.ids(), (QList<int>{1296, 1296})) << "also for a type the item lacks";
}
