#include <QDir>
#include <QSet>

#include "surfaces/mediapanels/zmedialibwidget.h"

namespace {

void collectFolder(const QString &folder, const QStringList &filters, QSet<QString> &visited, QList<QFileInfo> &out)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QDir dir(folder);
    out += dir.entryInfoList(filters, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name | QDir::IgnoreCase);
    const QList<QFileInfo> subFolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : subFolders)
        collectFolder(sub.filePath(), filters, visited, out);
}

} // namespace

QList<QFileInfo> ZMediaLibWidget::getFileList(const QString &folder, const QStringList &filters)
{
    QList<QFileInfo> found;
    if (folder.isEmpty())
        return found;
    QSet<QString> visited;
    collectFolder(folder, filters, visited, found);
    return found;
}

void ZMediaLibWidget::resolverDir(const QString &folder, const QStringList &filters, QStringList &out)
{
    for (const QFileInfo &info : getFileList(folder, filters))
        out.append(info.absoluteFilePath());
}
