#pragma once

#include <QMap>
#include <QPixmap>
#include <QString>

#include "base/core/zdatapack.h"

// What opening a project file yields: the project tree and its picture table (name -> picture).
struct ZProjectData
{
    ZDataPack tree;
    QMap<QString, QPixmap> images;
};
