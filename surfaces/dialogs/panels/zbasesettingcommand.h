#pragma once

#include <QString>
#include <any>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zglobal.h"

// Runs the base-setting command of a program file item at once with the record and the selector
// of the groups to apply (no extra key/value pairs); answers the command's result. Main thread.
ZV_EXPORT std::any executeBaseSettingCommand(const QString &fileGuid, qint64 selector,
                                             const st_ProgramFileInfoStru &record);
