#include "zexternalcontrolstartup.h"

#include "zaudioin.h"
#include "zconfiger.h"
#include "zdmx.h"
#include "zdmxmanager.h"
#include "zexternalcontrolinvoker.h"
#include "zmidiextrnalcontrolmanager.h"
#include "zmidiin.h"
#include "zmiditransport.h"
#include "zosc.h"
#include "zoscmanager.h"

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
    // Linear time code is read only where it is the time-code source: the named input opens
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("TimeCodeMode")) == 1)
        invoker->addDevice(ZAudioIn::instance());
    // The ports are open before the MIDI file sets the pads' lights up
    ZMidiTransport::instance()->start();
    ZMidiExtrnalControlManager::instance()->loadConfig(QString());
    ZDmxManager::instance()->loadConfig(QString());
    ZOscManager::instance()->load(QString());
}

bool externalControlStarted()
{
    return zexternalcontrolstartup::started;
}
