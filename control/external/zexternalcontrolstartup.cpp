#include "zexternalcontrolstartup.h"

#include "zdmx.h"
#include "zdmxmanager.h"
#include "zexternalcontrolinvoker.h"
#include "zmidiextrnalcontrolmanager.h"
#include "zmidiin.h"
#include "zmiditransport.h"
#include "zosc.h"
#include "zoscmanager.h"
#include "ztimecoderouting.h"

namespace zexternalcontrolstartup {
bool started = false;
} // namespace zexternalcontrolstartup

void startExternalControl()
{
    if (zexternalcontrolstartup::started)
        return;
    zexternalcontrolstartup::started = true;
    ZExternalControlInvoker *invoker = ZExternalControlInvoker::instance();
    invoker->addDevice(ZMidiIn::instance());
    invoker->addDevice(ZDmx::instance());
    invoker->addDevice(ZOsc::instance());
    // The ports are open before the MIDI file sets the pads' lights up
    ZMidiTransport::instance()->start();
    // Linear time code is read only where it is the source; the MIDI timecode outputs named
    ZTimeCodeRouting::instance()->start();
    ZMidiExtrnalControlManager::instance()->loadConfig(QString());
    ZDmxManager::instance()->loadConfig(QString());
    ZOscManager::instance()->load(QString());
}

bool externalControlStarted()
{
    return zexternalcontrolstartup::started;
}
