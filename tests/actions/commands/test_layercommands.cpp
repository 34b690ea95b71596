// Layer commands on the show model.
#include "actions/commands/cmdlayeradd.h"
#include "actions/commands/cmdlayerchange.h"
#include "actions/commands/cmdlayermove.h"
#include "actions/commands/cmdlayerremove.h"
#include "filecommandfixture.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zsafeobjectregistry.h"

using namespace filecommandtest;

namespace {
ZCMD::ZCommandPtr peerCopy(const ZCMD::ZCommandPtr &command)
{
    return ZCMD::createCommand(command->type(), ZDataPack::fromByteArray(command->pack().toByteArray()));
}

} // namespace

TEST_F(FileCommandTest, LayerAddMakesTheSameLayerOnEveryHost)
{
    auto first = QSharedPointer<CmdImpl::Layer::Add>::create(program, 0);
    EXPECT_EQ(first->getResult().value<ZProgramLayerItem *>(), nullptr) << "null before it ran";
    const QByteArray sent = first->pack().toByteArray();
    ZCMD::executeCommand(first);
    auto *layer = first->getResult().value<ZProgramLayerItem *>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(program->getLayers().first().data(), layer);
    EXPECT_EQ(layer->guid(), first->layerGuid());
    EXPECT_EQ(layer->name(), first->layerName());

    // The peer: the same program under another host's layer list; here the layer is removed first
    program->deleteLayer(layer);
    auto peer = ZCMD::createCommand(451, ZDataPack::fromByteArray(sent));
    ZCMD::executeCommand(peer);
    auto *again = peer->getResult().value<ZProgramLayerItem *>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->guid(), first->layerGuid());
    EXPECT_EQ(again->name(), first->layerName());

    auto appended = QSharedPointer<CmdImpl::Layer::Add>::create(program, -1);
    ZCMD::executeCommand(appended);
    EXPECT_EQ(program->getLayers().last().data(), appended->getResult().value<ZProgramLayerItem *>());
}

TEST_F(FileCommandTest, LayerMoveClampsAndAnnouncesTheIndexApplied)
{
    ZProgramLayerItem *first = program->getLayer(0);
    showtest::Probe moved({1288});
    struct Case
    {
        int asked;
        int applied;
    };
    for (const Case &c : {Case{5, 1}, Case{-3, 0}, Case{1, 1}}) {
        ZCMD::executeCommand(peerCopy(QSharedPointer<CmdImpl::Layer::Move>::create(first, c.asked)));
        EXPECT_EQ(program->indexOf(first), c.applied) << c.asked;
        ASSERT_FALSE(moved.messages.isEmpty());
        EXPECT_EQ((moved.payload<QPair<ZProgramLayerItem *, int>>(moved.messages.size() - 1).second), c.applied);
    }
}

TEST_F(FileCommandTest, LayerRemoveKeepsTheLastLayerAndLaterCommandsFindNothing)
{
    ZProgramLayerItem *second = program->getLayer(1);
    auto change = QSharedPointer<CmdImpl::Layer::Change>::create(second, second->info());
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Layer::Remove>::create(second));
    EXPECT_EQ(program->getLayers().size(), 1);
    EXPECT_FALSE(change->canExecute()) << "the GUID no longer resolves";

    ZProgramLayerItem *last = program->getLayer(0);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::Layer::Remove>::create(last));
    EXPECT_EQ(program->getLayers().size(), 1) << "the last layer stays";
    EXPECT_NE(ZSafeObjectRegistry::instance()->find(last->guid()), nullptr);
}

TEST_F(FileCommandTest, LayerChangeFromAPeerIsAnnounced)
{
    ZProgramLayerItem *layer = program->getLayer(0);
    st_ProgramLayerInfoStru info = layer->info();
    info.name = "改";
    info.mute = true;
    showtest::Probe changed({1258});
    auto local = QSharedPointer<CmdImpl::Layer::Change>::create(layer, info);
    ZCMD::executeCommand(local);
    EXPECT_EQ(layer->name(), "改");
    EXPECT_EQ(changed.count(1258), 0) << "a local change is not announced";

    info.name = "远";
    auto received = peerCopy(QSharedPointer<CmdImpl::Layer::Change>::create(layer, info));
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    ZSDNetwork::instance()->setRole(4);
    ZCMD::postCommandFromPack(453, received->pack(), ZCMD::ZCommandOrigin{"master", 2, true});
    drainPosted();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    EXPECT_EQ(layer->name(), "远");
    EXPECT_TRUE(layer->isMuted());
    ASSERT_EQ(changed.count(1258), 1);
    EXPECT_EQ(changed.payload<ZProgramLayerItem *>(0), layer);
}
