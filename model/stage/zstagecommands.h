#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>

#include "base/core/zcommandbase.h"
#include "model/stage/st_monitorinfostru.h"

// The commands the stages and the monitor set run themselves (the black switch's steps, the
// monitor commands). Their classes live in the command layer above, which hands in one maker per
// command at start-up (installModelCommandMakers, actions/commands); each maker builds the command
// through its own constructor and hands it over as every host runs it, rebuilt from its pack (a
// record, for one, is what its pack form keeps of it). Main thread.
namespace ZStageCommands {

struct Makers
{
    // Black screen: enter or leave (BlackScreenBegin), the global mute (SetMute), the stages' play
    // control (StagePlayControl), the end of the switch (BlackScreenEnd; a negative fade keeps the
    // stored length).
    std::function<ZCMD::ZCommandPtr(bool black)> blackScreenBegin;
    std::function<ZCMD::ZCommandPtr(bool mute)> setMute;
    std::function<ZCMD::ZCommandPtr(const QStringList &stages, int mode, bool replacePreeditCores)> stagePlayControl;
    std::function<ZCMD::ZCommandPtr(bool black, qint64 clock, qint64 fadeMs)> blackScreenEnd;
    // The monitor commands: an added item takes the GUID given.
    std::function<ZCMD::ZCommandPtr(const QString &guid, const st_MonitorInfoStru &record, bool createScreens)>
        addMonitor;
    std::function<ZCMD::ZCommandPtr(const QString &guid, const st_MonitorInfoStru &record)> addScreen;
    std::function<ZCMD::ZCommandPtr(const QString &guid, const st_MonitorInfoStru &record)> modifyMonitor;
    std::function<ZCMD::ZCommandPtr(const QString &guid)> removeMonitor;
    std::function<ZCMD::ZCommandPtr(const QStringList &screenGuids)> updateScreenLayer;
};

ZV_EXPORT void installMakers(const Makers &makers);
// The installed makers (empty ones until installed).
ZV_EXPORT Makers makers();

// Runs a made command: with forward false its flag word is 0 (not sent to other hosts). The
// command's result; invalid (and a log line naming what) when no maker made one.
ZV_EXPORT QVariant run(const ZCMD::ZCommandPtr &command, bool forward, const char *what);

} // namespace ZStageCommands
