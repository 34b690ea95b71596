#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

// The program's file dialogs. Each opens in the folder its caller prefers (a folder, or a file in
// it), else in the last folder any of them was left in, else in the user's Videos folder (media)
// or home folder; never in the working folder. A chosen path becomes the last folder.
namespace ZFileDialogs {

enum class Fallback { Home, Videos };

// The look of the dialogs where the application's own style sheet does not give it (a helper
// program without the main program's sheet); empty: the application's.
ZV_EXPORT void setStyleSheet(const QString &sheet);

// The folder a dialog opens in.
ZV_EXPORT QString startFolder(const QString &preferred = QString(), Fallback fallback = Fallback::Home);
// Remembers the folder of a chosen file, or a chosen folder itself.
ZV_EXPORT void rememberChoice(const QString &path);

// One file to open; empty when the dialog was cancelled.
ZV_EXPORT QString openFileName(QWidget *parent, const QString &title, const QString &preferred,
                               const QString &filter, Fallback fallback = Fallback::Home);
// Files to open; empty when the dialog was cancelled.
ZV_EXPORT QStringList openFileNames(QWidget *parent, const QString &title, const QString &preferred,
                                    const QString &filter, Fallback fallback = Fallback::Home);
// A file to write; suggested may carry the proposed file name.
ZV_EXPORT QString saveFileName(QWidget *parent, const QString &title, const QString &suggested,
                               const QString &filter);
// A folder; empty when the dialog was cancelled.
ZV_EXPORT QString existingDirectory(QWidget *parent, const QString &title, const QString &preferred,
                                    QFileDialog::Options options = QFileDialog::ShowDirsOnly,
                                    Fallback fallback = Fallback::Home);

} // namespace ZFileDialogs
