#pragma once

#include "base/core/iobjectfactory.h"
#include "base/core/zinstance.h"

// The one implementation of the object factory.
class ZV_EXPORT ZObjectFactory final : public IObjectFactory, public Instance<ZObjectFactory>
{
    friend class Instance<ZObjectFactory>;

public:
    ZorvaneApplication *createApp(int &argc, char **argv) override;
    ZorvaneWindow *mainWindow() override;
    ZConfiger *configer() override;
    IVideoPlayerCOM *videoPlayer() override;
    ZGlobalInitializer *globalInitializer() override;
    ZMonitorManager *monitorManager() override;
    ZetaMonitorManager *zetaMonitorManager() override;
    ZMediaManager *mediaManager() override;
    ZProgramManager *programManager() override;
    ZMsgEngine *msgEngine() override;
    ZStageManager *stageManager() override;
    ZSwitchDetector *switchDetector() override;
    ZSafeObjectRegistry *safeObjectRegistry() override;
    ZSDNetwork *sdNetwork() override;
    ZShortCutManager *shortCutManager() override;
    ZWebSocketManager *webSocketManager() override;
    InvokerHelper *invokerHelper() override;
    ZLogMsgManage *logMsgManage() override;
    ZNetworkAdatper *networkAdatper() override;
    ZCMD::ZCommandManager *commandManager() override;
    ZScreenDetector *screenDetector() override;
    ZDeforMergeManager *deforMergeManager() override;
    ZCustomeConfiger *customeConfiger() override;

private:
    ZObjectFactory();
};
