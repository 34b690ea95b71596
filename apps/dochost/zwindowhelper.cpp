#include "zwindowhelper.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace zwindowhelper {
// The parent of a process from /proc/<pid>/stat; -1 when it cannot be read.
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

// Every process below the root, children before their own children.
QList<qint64> descendants(qint64 root)
{
    QList<qint64> found{root};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QList<QPair<qint64, qint64>> parents;
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok)
            parents.append({pid, parentOf(pid)});
    }
    for (int i = 0; i < found.size(); ++i)
        for (const auto &pair : qAsConst(parents))
            if (pair.second == found.at(i) && !found.contains(pair.first))
                found.append(pair.first);
    return found;
}
} // namespace zwindowhelper

QString Win32APIHelper::currentDesktop()
{
    const QString name = qEnvironmentVariable("ZV_DESKTOP");
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

QString Win32APIHelper::desktopName(const QString &desktop)
{
    return desktop;
}

bool Win32APIHelper::isOwnChild(qint64 processId)
{
    return processId > 0 && zwindowhelper::parentOf(processId) == qint64(::getpid());
}

bool Win32APIHelper::killWindowProcess(qint64 processId)
{
    if (!isOwnChild(processId))
        return false;
    // The office suite's starter hands over to its real program, which is a child of it.
    const QList<qint64> all = zwindowhelper::descendants(processId);
    for (qint64 pid : all)
        ::kill(pid_t(pid), SIGKILL);
    return true;
}
