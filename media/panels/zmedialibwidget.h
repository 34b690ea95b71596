#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include "zglobal.h"

// The media library panel. For now only its folder expansion, which the views' file drops use.
class ZV_EXPORT ZMediaLibWidget
{
public:
    // The folder's entries matching the filters (name order, case ignored), then each
    // sub-folder's list in name order, depth first. Each folder is visited once by its canonical
    // path, so links that loop end. Empty for an empty path.
    static QList<QFileInfo> getFileList(const QString &folder, const QStringList &filters);
    // Appends the absolute path of every entry of getFileList to out.
    static void resolverDir(const QString &folder, const QStringList &filters, QStringList &out);
};
