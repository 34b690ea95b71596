#include "zfiledialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "zconfiger.h"

namespace ZFileDialogs {

namespace {

const QString kLastFolderKey = QStringLiteral("LastDialogDir");

// The folder that a preferred path names: itself when it is a folder, else the folder a file in
// it would lie in. Relative paths name nothing (they would resolve against the working folder).
QString folderOf(const QString &path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return QString();
    const QFileInfo info(path);
    if (info.isDir())
        return info.absoluteFilePath();
    const QFileInfo parent(info.absolutePath());
    return parent.isDir() ? parent.absoluteFilePath() : QString();
}

} // namespace

QString startFolder(const QString &preferred, Fallback fallback)
{
    QString folder = folderOf(preferred);
    if (folder.isEmpty())
        folder = folderOf(ZConfiger::instance()->getConfigString(kLastFolderKey));
    if (folder.isEmpty() && fallback == Fallback::Videos)
        folder = folderOf(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

void rememberChoice(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (ZConfiger::instance()->getConfigString(kLastFolderKey) != folder)
        ZConfiger::instance()->setConfigValue(kLastFolderKey, folder);
}

QString openFileName(QWidget *parent, const QString &title, const QString &preferred, const QString &filter,
                     Fallback fallback)
{
    const QString path = QFileDialog::getOpenFileName(parent, title, startFolder(preferred, fallback), filter);
    rememberChoice(path);
    return path;
}

QStringList openFileNames(QWidget *parent, const QString &title, const QString &preferred, const QString &filter,
                          Fallback fallback)
{
    const QStringList paths = QFileDialog::getOpenFileNames(parent, title, startFolder(preferred, fallback), filter);
    if (!paths.isEmpty())
        rememberChoice(paths.first());
    return paths;
}

QString saveFileName(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    // The proposed name stays; its folder is where the dialog opens
    const QString name = QFileInfo(suggested).isDir() ? QString() : QFileInfo(suggested).fileName();
    const QString folder = startFolder(suggested);
    const QString start = name.isEmpty() ? folder : QDir(folder).filePath(name);
    const QString path = QFileDialog::getSaveFileName(parent, title, start, filter);
    rememberChoice(path);
    return path;
}

QString existingDirectory(QWidget *parent, const QString &title, const QString &preferred,
                          QFileDialog::Options options, Fallback fallback)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, title, startFolder(preferred, fallback), options);
    rememberChoice(folder);
    return folder;
}

} // namespace ZFileDialogs
