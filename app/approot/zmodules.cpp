#include "app/approot/zmodules.h"

#include "actions/commands/zactionscommandsinit.h"
#include "actions/media/zactionsmediainit.h"
#include "actions/user/zactionsuserinit.h"
#include "app/approot/zvideoplayerloader.h"
#include "base/core/iengineaccess.h"
#include "drivers/devices/zdriversdevicesinit.h"
#include "drivers/hosts/zdrivershostsinit.h"
#include "drivers/remote/zdriversremoteinit.h"
#include "kinds/bridge/zkindsbridgeinit.h"
#include "kinds/items/zkindsitemsinit.h"
#include "model/media/zmodelmediainit.h"
#include "model/project/zmodelprojectinit.h"
#include "model/rects/zmodelrectsinit.h"
#include "model/show/zmodelshowinit.h"
#include "model/stage/zmodelstageinit.h"
#include "surfaces/devicepanels/zsurfacesdevicepanelsinit.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"
#include "surfaces/effectpanels/zsurfaceseffectpanelsinit.h"
#include "surfaces/mediapanels/zsurfacesmediapanelsinit.h"
#include "surfaces/shell/zsurfacesshellinit.h"
#include "surfaces/timeline/zsurfacestimelineinit.h"
#include "surfaces/views/zsurfacesviewsinit.h"

void wireModules()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;
    // The engine loader, reached from every layer below through IEngineAccess
    installEngineAccess({[]() -> IEngineAccess * { return ZVideoPlayerLoader::instance(); },
                         []() -> IEngineAccess * { return ZVideoPlayerLoader::activeLoader(); }});
    // Lowest layer first: what an area registers may name only what the areas before it did
    initModelMedia();
    initModelRects();
    initModelShow();
    initModelStage();
    initModelProject();
    initKindsItems();
    initKindsBridge();
    initActionsCommands();
    initActionsMedia();
    initActionsUser();
    initDriversHosts();
    initDriversDevices();
    initDriversRemote();
    initSurfacesShell();
    initSurfacesDevicePanels();
    initSurfacesEffectPanels();
    initSurfacesTimeline();
    initSurfacesDialogs();
    initSurfacesMediaPanels();
    initSurfacesViews();
}

void ZvWireModules()
{
    wireModules();
}
