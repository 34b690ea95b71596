#pragma once

#include <QDateTime>
#include <QString>

#include "base/core/zdatapack.h"

// One project template: a saved output layout.
struct st_TemplateInfoStru
{
    // The template's name and its key in the table.
    QString name;
    // The template file's absolute path; "null" for a built-in template.
    QString path;
    // Order key of the lists that show templates, newest first.
    QDateTime time;
    // The "MonitorLayout" tree; empty for the blank project.
    ZDataPack layout;
    bool builtIn = false;
};
