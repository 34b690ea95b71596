#include "zobjectfactory.h"

#include "zcommandmanager.h"
#include "zconfiger.h"
#include "zcustomeconfiger.h"
#include "zdeformergemanager.h"
#include "zentrypoints.h"
#include "zetamonitormanager.h"
#include "zglobalinitializer.h"
#include "zinvokerhelper.h"
#include "zlogmsgmanage.h"
#include "zmediamanager.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"
#include "znetworkadatper.h"
#include "zorvaneapplication.h"
#include "zorvanewindow.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zscreendetector.h"
#include "zsdnetwork.h"
#include "zshortcutmanager.h"
#include "zstagemanager.h"
#include "zswitchdetector.h"
#include "zvideoplayerloader.h"
#include "zwebsocketmanager.h"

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
