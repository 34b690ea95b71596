#include "app/approot/zobjectfactory.h"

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
#include "app/approot/zorvaneapplication.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreendetector.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "app/approot/zvideoplayerloader.h"
#include "drivers/remote/zwebsocketmanager.h"

ZObjectFactory::ZObjectFactory()
{
    autoRelease = true;
}

ZorvaneApplication *ZObjectFactory::createApp(int &argc, char **argv)
{
    return qobject_cast<ZorvaneApplication *>(CreateZorApp(kZorvaneStartupKey, argc, argv));
}

ZorvaneWindow *ZObjectFactory::mainWindow()
{
    return qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
}

ZConfiger *ZObjectFactory::configer()
{
    return ZConfiger::instance();
}

IVideoPlayerCOM *ZObjectFactory::videoPlayer()
{
    ZVideoPlayerLoader *loader = ZVideoPlayerLoader::instance();
    return loader ? loader->engine() : nullptr;
}

ZGlobalInitializer *ZObjectFactory::globalInitializer()
{
    return ZGlobalInitializer::instance();
}

ZMonitorManager *ZObjectFactory::monitorManager()
{
    return ZMonitorManager::instance();
}

ZetaMonitorManager *ZObjectFactory::zetaMonitorManager()
{
    return ZetaMonitorManager::instance();
}

ZMediaManager *ZObjectFactory::mediaManager()
{
    return ZMediaManager::instance();
}

ZProgramManager *ZObjectFactory::programManager()
{
    return ZProgramManager::instance();
}

ZMsgEngine *ZObjectFactory::msgEngine()
{
    return ZMsgEngine::instance();
}

ZStageManager *ZObjectFactory::stageManager()
{
    return ZStageManager::instance();
}

ZSwitchDetector *ZObjectFactory::switchDetector()
{
    return ZSwitchDetector::instance();
}

ZSafeObjectRegistry *ZObjectFactory::safeObjectRegistry()
{
    return ZSafeObjectRegistry::instance();
}

ZSDNetwork *ZObjectFactory::sdNetwork()
{
    return ZSDNetwork::instance();
}

ZShortCutManager *ZObjectFactory::shortCutManager()
{
    return ZShortCutManager::instance();
}

ZWebSocketManager *ZObjectFactory::webSocketManager()
{
    return ZWebSocketManager::instance();
}

InvokerHelper *ZObjectFactory::invokerHelper()
{
    return InvokerHelper::instance();
}

ZLogMsgManage *ZObjectFactory::logMsgManage()
{
    return ZLogMsgManage::instance();
}

ZNetworkAdatper *ZObjectFactory::networkAdatper()
{
    return ZNetworkAdatper::instance();
}

ZCMD::ZCommandManager *ZObjectFactory::commandManager()
{
    return ZCMD::ZCommandManager::instance();
}

ZScreenDetector *ZObjectFactory::screenDetector()
{
    return ZScreenDetector::instance();
}

ZDeforMergeManager *ZObjectFactory::deforMergeManager()
{
    return ZDeforMergeManager::instance();
}

ZCustomeConfiger *ZObjectFactory::customeConfiger()
{
    return ZCustomeConfiger::instance();
}

IObjectFactory *GetObjectFactory()
{
    return ZObjectFactory::instance();
}
