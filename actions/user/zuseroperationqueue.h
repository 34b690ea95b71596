#pragma once

#include <utility>

#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zsafeobjectregistry.h"

// What the user operations share: the registration check and queueing one new command.
namespace zuseroperation {

inline bool registered(const QString &guid)
{
    return ZSafeObjectRegistry::instance()->contains(guid);
}

template <class Command, class... Args>
void queue(Args &&...args)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new Command(std::forward<Args>(args)...)));
}

// Queues the command as every other host runs it: rebuilt from its own argument pack (the typed
// command itself when its id has no factory).
template <class Command, class... Args>
void queueAsSent(Args &&...args)
{
    const ZCMD::ZCommandPtr typed(new Command(std::forward<Args>(args)...));
    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(typed->type(), typed->pack().clone());
    ZCMD::postCommand(rebuilt ? rebuilt : typed);
}

// Runs the command at once as every other host runs it (see queueAsSent); its result.
template <class Command, class... Args>
QVariant runAsSent(Args &&...args)
{
    const ZCMD::ZCommandPtr typed(new Command(std::forward<Args>(args)...));
    const ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(typed->type(), typed->pack().clone());
    return ZCMD::executeCommand(rebuilt ? rebuilt : typed);
}

// Queues the command only when the GUID is registered.
template <class Command, class... Args>
void queueFor(const QString &guid, Args &&...args)
{
    if (registered(guid))
        queue<Command>(guid, std::forward<Args>(args)...);
}

} // namespace zuseroperation
