// Hands the background-music manager the commands it raises itself: adding files and the hot keys.

#include "actions/commands/cmdaddaudioitem.h"
#include "actions/commands/zactionscommandsinit.h"
#include "actions/commands/cmdaudioitemplaypause.h"
#include "actions/commands/cmdaudioitemselect.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandmanager.h"

void installAudioPlayRunners()
{
    ZAudioPlayManager::CommandRunners runners;
    runners.addItems = [](const QStringList &guids, const QStringList &paths) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::AudioPlay::AddAudioItem(guids, paths)));
    };
    runners.hotKey = [](const QString &guid) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::AudioPlay::AudioItemSelect(guid)));
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::AudioPlay::AudioItemPlayPause(guid, true)));
    };
    ZAudioPlayManager::setCommandRunners(runners);
}
