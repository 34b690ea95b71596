#pragma once

// The program's operation logs under a test home: what the acceptance roads and the benchmarks
// read to see what a started program did.

#include <QDir>
#include <QFile>
#include <QString>

namespace zvtest {

// The text of every operation log of the program run with HOME at home, in the order of the
// logs' names (oldest first); empty when there is none yet.
inline QString operationLogText(const QString &home)
{
    QString text;
    const QDir folder(home + QStringLiteral("/.local/share/Zorvane Vox/Log"));
    for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace zvtest
