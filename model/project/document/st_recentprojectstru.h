#pragma once

#include <QString>

// One entry of the recent-project list.
struct st_RecentProjectStru
{
    // The project file's name with extension.
    QString name;
    // The full path of the project file; the key of the entry.
    QString path;
    // A picture path; empty when the project document adds the entry.
    QString cover;
    // The last open or save, "yyyy-MM-dd hh:mm:ss".
    QString time;
};
