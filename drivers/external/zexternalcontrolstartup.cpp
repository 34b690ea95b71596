#include "drivers/external/zexternalcontrolstartup.h"

#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmiditransport.h"
#include "drivers/external/osc/zosc.h"
#include "drivers/external/osc/zoscmanager.h"
#include "drivers/external/ztimecoderouting.h"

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
