#include "drivers/remote/zdriversremoteinit.h"

#include "drivers/remote/zremotecanvasrequests.h"
#include "drivers/remote/zremotecentralrequests.h"
#include "drivers/remote/zremotecloudrequests.h"
#include "drivers/remote/zremotemediarequests.h"
#include "drivers/remote/zremoteplaybackrequests.h"
#include "drivers/remote/zremotepreplanrequests.h"
#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zremotesessionrequests.h"

void initDriversRemote()
{
    followPrePlanUse();
    // Each area's requests, registered beside their class
    ZRemoteRequestRegistry &requests = ZRemoteRequestRegistry::instance();
    ZRemoteSessionRequests::registerRequests(requests);
    ZRemotePlaybackRequests::registerRequests(requests);
    ZRemoteMediaRequests::registerRequests(requests);
    ZRemotePrePlanRequests::registerRequests(requests);
    ZRemoteCanvasRequests::registerRequests(requests);
    ZRemoteCentralRequests::registerRequests(requests);
    ZRemoteCloudRequests::registerRequests(requests);
}
