#pragma once

// The program's logs under a test home: what the acceptance roads and the benchmarks read to see
// what a started program and its players did.

#include <QDir>
#include <QFile>
#include <QString>

namespace zvtest {

// The text of the logs matching pattern in the program's log folder under home (or in its
// sub-folder, "Office" for the document player), in the order of their names (oldest first);
// empty when there is none yet.
inline QString logText(const QString &home, const QString &subFolder = QString(),
                       const QString &pattern = QStringLiteral("*.log"))
{
    QString text;
    QString path = home + QStringLiteral("/.local/share/Zorvane Vox/Log");
    if (!subFolder.isEmpty())
        path += QLatin1Char('/') + subFolder;
    const QDir folder(path);
    for (const QString &name : folder.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// The program's own operation logs.
inline QString operationLogText(const QString &home)
{
    return logText(home);
}

} // namespace zvtest
