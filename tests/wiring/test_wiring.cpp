// The start-up wiring: a house wired from the inits it names holds what those areas register and
// nothing of the others; the whole list wires every area once, however often it is called.
#include <QApplication>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "actions/commands/cmdlayerremove.h"
#include "actions/commands/zactionscommandsinit.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/zactionsmediainit.h"
#include "app/approot/zmodules.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zglobalinitializer.h"
#include "base/core/zreleaselist.h"
#include "base/core/zstartuphooks.h"
#include "drivers/hosts/zsdnetwork.h"
#include "drivers/remote/zremoterequestregistry.h"
#include "kinds/items/table/cmdaddtable.h"
#include "model/effects/zrendereffectobj.h"
#include "model/media/zmediatypes.h"
#include "model/media/zmodelmediainit.h"
#include "model/show/zmodelshowinit.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "surfaces/timeline/effects/zeffectitemcatalogue.h"

namespace {

constexpr int TableKind = 0x80000;

const ZGlobalInitializer *creators()
{
    return ZGlobalInitializer::instance();
}

// Nothing is registered before an init runs: the library registers nothing while it loads.
void expectEmptyHouse()
{
    EXPECT_TRUE(ZCMD::commandFactories().isEmpty());
    EXPECT_TRUE(creators()->mediaItemCreators().isEmpty());
    EXPECT_TRUE(creators()->programFileItemCreators().isEmpty());
    EXPECT_TRUE(effectPanelBodyCreators().isEmpty());
    EXPECT_TRUE(effectItemCatalogue().isEmpty());
    EXPECT_TRUE(startupHooks().empty());
    EXPECT_TRUE(exitHooks().empty());
    EXPECT_TRUE(ZSDNetwork::requestHandlers().isEmpty());
    EXPECT_TRUE(ZRemoteRequestRegistry::instance().names().isEmpty());
}

TEST(PartialHouse, HoldsWhatItsInitsRegisterAndNothingElse)
{
    expectEmptyHouse();

    // The model's kinds and the commands, not the kinds, drivers or surfaces
    initModelMedia();
    initModelShow();
    initActionsCommands();
    initActionsMedia();

    EXPECT_TRUE(creators()->mediaItemCreators().contains(MT_Video));
    EXPECT_TRUE(creators()->mediaItemCreators().contains(MT_Picture));
    EXPECT_TRUE(creators()->mediaInfoCreators().contains(MT_Picture));
    EXPECT_TRUE(creators()->programFileItemCreators().contains(MT_Video));
    EXPECT_TRUE(ZCMD::commandFactories().contains(CmdImpl::Layer::Remove::TypeId));
    EXPECT_TRUE(ZCMD::commandFactories().contains(CmdImpl::Media::AddFile::TypeId));
    EXPECT_TRUE(ZCMD::refusedCommandTypes().isEmpty());
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(CmdImpl::Layer::Remove::TypeId, ZDataPack());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->type(), CmdImpl::Layer::Remove::TypeId);

    // The kinds' creators and commands, the effect editors, the time effects, the start-up hooks
    // and the hosts' request handlers stay out
    EXPECT_FALSE(creators()->mediaItemCreators().contains(TableKind));
    EXPECT_FALSE(ZCMD::commandFactories().contains(CmdImpl::Media::AddTable::TypeId));
    EXPECT_FALSE(ZCMD::createCommand(CmdImpl::Media::AddTable::TypeId, ZDataPack()));
    EXPECT_TRUE(effectPanelBodyCreators().isEmpty());
    EXPECT_TRUE(effectItemCatalogue().isEmpty());
    EXPECT_TRUE(startupHooks().empty());
    EXPECT_TRUE(exitHooks().empty());
    EXPECT_TRUE(ZSDNetwork::requestHandlers().isEmpty());
    EXPECT_TRUE(ZRemoteRequestRegistry::instance().names().isEmpty());
}

TEST(WholeHouse, WiresEveryAreaOnceHoweverOftenCalled)
{
    expectEmptyHouse();

    wireModules();
    const int commands = ZCMD::commandFactories().size();
    const int kinds = creators()->mediaItemCreators().size();
    const int bodies = effectPanelBodyCreators().size();
    const size_t hooks = startupHooks().size();
    const size_t exits = exitHooks().size();
    const int requests = ZRemoteRequestRegistry::instance().names().size();
    EXPECT_TRUE(ZRemoteRequestRegistry::instance().contains(QStringLiteral("ZorvaneMsg_Play")));
    EXPECT_TRUE(ZCMD::commandFactories().contains(CmdImpl::Media::AddTable::TypeId));
    EXPECT_TRUE(creators()->mediaItemCreators().contains(TableKind));
    EXPECT_TRUE(effectPanelBodyCreators().contains(RET_Mirror));
    EXPECT_FALSE(effectItemCatalogue().isEmpty());
    EXPECT_FALSE(ZSDNetwork::requestHandlers().isEmpty());
    // The art text's animations, the office server and the central control start with the program
    EXPECT_EQ(hooks, 3u);
    EXPECT_FALSE(exits == 0);

    wireModules();
    ZvWireModules();
    EXPECT_EQ(ZCMD::commandFactories().size(), commands);
    EXPECT_EQ(creators()->mediaItemCreators().size(), kinds);
    EXPECT_EQ(effectPanelBodyCreators().size(), bodies);
    EXPECT_EQ(startupHooks().size(), hooks);
    EXPECT_EQ(exitHooks().size(), exits);
    EXPECT_EQ(ZRemoteRequestRegistry::instance().names().size(), requests);
    EXPECT_TRUE(ZCMD::refusedCommandTypes().isEmpty()) << ZCMD::refusedCommandTypes().first();
}

} // namespace

// Its own main: the shared one wires the whole house before the tests run
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    ReleaseZorvane();
    return status;
}
