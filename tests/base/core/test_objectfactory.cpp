#include <gtest/gtest.h>

#include "base/core/iobjectfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/zcustomeconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zentrypoints.h"
#include "model/stage/zetamonitormanager.h"
#include "base/core/zglobalinitializer.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zlogmsgmanage.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/znetworkadatper.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreendetector.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "base/core/zsingletonregistry.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "drivers/remote/zwebsocketmanager.h"

// The slots that hand out managers; the application, main window and engine slots are
// covered by the start-up process tests (one application object per process).
TEST(ObjectFactory, EverySlotHandsOutTheOneObjectOfItsAccessor)
{
    IObjectFactory *factory = GetObjectFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(GetObjectFactory(), factory);
    EXPECT_EQ(ZSingletonRegistry::state(QStringLiteral("ZObjectFactory")), int(ZSingletonRegistry::Created));

    struct Slot
    {
        const char *name;
        std::function<const void *()> viaFactory;
        const void *expected;
    };
    const Slot accessors[] = {
        {"configer", [&] { return static_cast<const void *>(factory->configer()); }, ZConfiger::instance()},
        {"globalInitializer", [&] { return static_cast<const void *>(factory->globalInitializer()); }, ZGlobalInitializer::instance()},
        {"monitorManager", [&] { return static_cast<const void *>(factory->monitorManager()); }, MonitorManagerGetter()},
        {"zetaMonitorManager", [&] { return static_cast<const void *>(factory->zetaMonitorManager()); }, ZetaMonitorManager::instance()},
        {"mediaManager", [&] { return static_cast<const void *>(factory->mediaManager()); }, ZMediaManager::instance()},
        {"programManager", [&] { return static_cast<const void *>(factory->programManager()); }, ZProgramManager::instance()},
        {"msgEngine", [&] { return static_cast<const void *>(factory->msgEngine()); }, ZMsgEngine::instance()},
        {"stageManager", [&] { return static_cast<const void *>(factory->stageManager()); }, ZStageManager::instance()},
        {"switchDetector", [&] { return static_cast<const void *>(factory->switchDetector()); }, ZSwitchDetector::instance()},
        {"safeObjectRegistry", [&] { return static_cast<const void *>(factory->safeObjectRegistry()); }, ZSafeObjectRegistry::instance()},
        {"sdNetwork", [&] { return static_cast<const void *>(factory->sdNetwork()); }, ZSDNetwork::instance()},
        {"shortCutManager", [&] { return static_cast<const void *>(factory->shortCutManager()); }, ZShortCutManager::instance()},
        {"webSocketManager", [&] { return static_cast<const void *>(factory->webSocketManager()); }, ZWebSocketManager::instance()},
        {"invokerHelper", [&] { return static_cast<const void *>(factory->invokerHelper()); }, InvokerHelper::instance()},
        {"logMsgManage", [&] { return static_cast<const void *>(factory->logMsgManage()); }, ZLogMsgManage::instance()},
        {"networkAdatper", [&] { return static_cast<const void *>(factory->networkAdatper()); }, ZNetworkAdatper::instance()},
        {"commandManager", [&] { return static_cast<const void *>(factory->commandManager()); }, ZCMD::ZCommandManager::instance()},
        {"screenDetector", [&] { return static_cast<const void *>(factory->screenDetector()); }, ZScreenDetector::instance()},
        {"deforMergeManager", [&] { return static_cast<const void *>(factory->deforMergeManager()); }, DeforMergeManagerGetter()},
        {"customeConfiger", [&] { return static_cast<const void *>(factory->customeConfiger()); }, ZCustomeConfiger::instance()},
    };
    for (const Slot &slot : accessors) {
        const void *first = slot.viaFactory();
        ASSERT_NE(first, nullptr) << slot.name;
        EXPECT_EQ(first, slot.viaFactory()) << slot.name;
        EXPECT_EQ(first, slot.expected) << slot.name;
    }
}
