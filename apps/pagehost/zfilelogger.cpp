#include "zfilelogger.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <functional>

namespace zfilelogger {
ZFileLogger *g_current = nullptr;

// When the file came to be: its birth where the file system keeps one; a modification time set
// back before it (a restored or copied file) counts as the earlier date.
QDateTime createdAt(const QFileInfo &file)
{
    const QDateTime modified = file.lastModified();
    const QDateTime born = file.birthTime();
    if (!born.isValid())
        return modified;
    return modified.isValid() && modified < born ? modified : born;
}

void writeEntry(const std::function<void(QDebug &)> &fill)
{
    ZFileLogger *logger = ZFileLogger::current();
    if (!logger)
        return;
    QString text;
    {
        QDebug stream(&text);
        fill(stream);
    }
    logger->write(text);
}
} // namespace zfilelogger

ZFileLogger::ZFileLogger(const QString &folder)
{
    zfilelogger::g_current = this;
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    sweep(folder);
    const QString name = QStringLiteral("log_%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd_hh_mm_ss_zzz")));
    m_path = dir.filePath(name);
}

ZFileLogger::~ZFileLogger()
{
    zfilelogger::g_current = nullptr;
}

ZFileLogger *ZFileLogger::current()
{
    return zfilelogger::g_current;
}

void ZFileLogger::sweep(const QString &folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    const QDate today = QDate::currentDate();
    for (const QFileInfo &file : files) {
        const QDateTime created = zfilelogger::createdAt(file);
        if (!created.isValid() || created.date().daysTo(today) < 8)
            break;
        QFile::remove(file.absoluteFilePath());
    }
}

void ZFileLogger::write(const QString &text)
{
    if (m_path.isEmpty())
        return;
    QMutexLocker locker(&m_mutex);
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                         + QStringLiteral("   ") + text + QStringLiteral("\r\n");
    file.write(line.toLocal8Bit());
    file.close();
}

void writeLog(const char *message)
{
    zfilelogger::writeEntry([message](QDebug &stream) { stream << message; });
}

void writeLog(const char *message, const QString &text)
{
    zfilelogger::writeEntry([message, &text](QDebug &stream) { stream << message << text; });
}

void writeLog(const char *message, bool flag)
{
    zfilelogger::writeEntry([message, flag](QDebug &stream) { stream << message << flag; });
}
