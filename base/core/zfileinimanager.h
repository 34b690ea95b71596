#pragma once

#include <QObject>
#include <QVariant>

#include "base/core/zinstance.h"

class QSettings;

// Values that belong to the user rather than to the configuration store (last command line,
// recent folders, remote-control user mode). The display variant keeps its own group.
class ZV_EXPORT ZFileIniManager : public QObject, public Instance<ZFileIniManager>
{
    Q_OBJECT
    friend class Instance<ZFileIniManager>;

public:
    static QVariant getValue(const QString &key, const QVariant &defaultValue = QVariant());
    // Writes and flushes at once: another instance of the program may read the value.
    static void setValue(const QString &key, const QVariant &value);

    // "SOFTWARE\Zorvane Vox" kept as an INI file under the XDG config folder.
    static QString settingsFilePath();

private:
    ZFileIniManager();
    static QSettings *settingsFor(bool forWriting);
};
