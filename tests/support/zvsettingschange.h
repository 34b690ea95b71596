#pragma once

#include <QCoreApplication>
#include <QVariantMap>

#include "actions/commands/zsyssetting.h"
#include "base/core/zcommandmanager.h"

namespace zvtest {

// Changes settings as the settings dialogs do: the setting command writes the values and
// announces the written keys (1102); its subscribers have heard it when this returns.
inline void changeSettings(const QVariantMap &values)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(values)));
    QCoreApplication::sendPostedEvents();
}

} // namespace zvtest
