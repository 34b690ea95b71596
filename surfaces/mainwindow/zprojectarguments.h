#pragma once

#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

// Posts message 1155 for the project file named as the first argument after the program path;
// an empty list stands for the process's own arguments. True when the message was posted.
ZV_EXPORT bool openProjectFromArguments(const QStringList &arguments);
// "vox" and "pel", from the project file filter.
ZV_EXPORT QStringList projectSuffixes();
// Whether the path's suffix is a project file's (letter case aside).
ZV_EXPORT bool hasProjectSuffix(const QString &path);
