#include "base/common/widgets/zfiledialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/zconfig/zconfiger.h"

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

QString &lookSheet()
{
    static QString sheet;
    return sheet;
}

// A dialog given the set look (none set: the application's); the chosen paths, empty when it was
// cancelled
QStringList runStyled(QFileDialog &dialog)
{
    if (!lookSheet().isEmpty())
        dialog.setStyleSheet(lookSheet());
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

void setStyleSheet(const QString &sheet)
{
    lookSheet() = sheet;
}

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
    QFileDialog dialog(parent, title, startFolder(preferred, fallback), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString path = runStyled(dialog).value(0);
    rememberChoice(path);
    return path;
}

QStringList openFileNames(QWidget *parent, const QString &title, const QString &preferred, const QString &filter,
                          Fallback fallback)
{
    QFileDialog dialog(parent, title, startFolder(preferred, fallback), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList paths = runStyled(dialog);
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
    QFileDialog dialog(parent, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString path = runStyled(dialog).value(0);
    rememberChoice(path);
    return path;
}

QString existingDirectory(QWidget *parent, const QString &title, const QString &preferred,
                          QFileDialog::Options options, Fallback fallback)
{
    QFileDialog dialog(parent, title, startFolder(preferred, fallback));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(options);
    const QString folder = runStyled(dialog).value(0);
    rememberChoice(folder);
    return folder;
}

} // namespace ZFileDialogs
