#pragma once

class ZorvaneApplication;
class ZorvaneWindow;
class ZConfiger;
class IVideoPlayerCOM;
class ZGlobalInitializer;
class ZMonitorManager;
class ZetaMonitorManager;
class ZMediaManager;
class ZProgramManager;
class ZMsgEngine;
class ZStageManager;
class ZSwitchDetector;
class ZSafeObjectRegistry;
class ZSDNetwork;
class ZShortCutManager;
class ZWebSocketManager;
class InvokerHelper;
class ZLogMsgManage;
class ZNetworkAdatper;
class ZScreenDetector;
class ZDeforMergeManager;
class ZCustomeConfiger;
namespace ZCMD {
class ZCommandManager;
}

// The library's service locator: each accessor hands out one central object, made on first use.
// The slot order is fixed.
class IObjectFactory
{
public:
    virtual ZorvaneApplication *createApp(int &argc, char **argv) = 0;
    virtual ZorvaneWindow *mainWindow() = 0;
    virtual ZConfiger *configer() = 0;
    virtual IVideoPlayerCOM *videoPlayer() = 0;
    virtual ZGlobalInitializer *globalInitializer() = 0;
    virtual ZMonitorManager *monitorManager() = 0;
    virtual ZetaMonitorManager *zetaMonitorManager() = 0;
    virtual ZMediaManager *mediaManager() = 0;
    virtual ZProgramManager *programManager() = 0;
    virtual ZMsgEngine *msgEngine() = 0;
    virtual ZStageManager *stageManager() = 0;
    virtual ZSwitchDetector *switchDetector() = 0;
    virtual ZSafeObjectRegistry *safeObjectRegistry() = 0;
    virtual ZSDNetwork *sdNetwork() = 0;
    virtual ZShortCutManager *shortCutManager() = 0;
    virtual ZWebSocketManager *webSocketManager() = 0;
    virtual InvokerHelper *invokerHelper() = 0;
    virtual ZLogMsgManage *logMsgManage() = 0;
    virtual ZNetworkAdatper *networkAdatper() = 0;
    virtual ZCMD::ZCommandManager *commandManager() = 0;
    virtual ZScreenDetector *screenDetector() = 0;
    virtual ZDeforMergeManager *deforMergeManager() = 0;
    virtual ZCustomeConfiger *customeConfiger() = 0;
};
