#pragma once

// Runs the stand-in launcher zvapphost as a separate process for one simulated user.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>

#include "zvtestenv.h"

namespace startuptest {

// Bound of every wait on a child's line or end; a start of the whole application in a sanitized
// build on a busy machine takes seconds, so the bound only ends a test that hangs
const int kWaitMs = 60000;

// Private folders of one simulated user.
struct UserDirs
{
    QTemporaryDir root{zvtest::privateRoot() + QStringLiteral("/user-XXXXXX")};
    QString config = root.path() + QStringLiteral("/config");
    QString data = root.path() + QStringLiteral("/data");
    QString runtime = root.path() + QStringLiteral("/runtime");
    QString home = root.path() + QStringLiteral("/home");
    QString work = root.path() + QStringLiteral("/work");
    QString cache = root.path() + QStringLiteral("/cache");

    UserDirs()
    {
        for (const QString &dir : {config, data, runtime, home, work, cache})
            QDir().mkpath(dir);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Another user's configuration sharing this user's runtime folder.
    void useConfig(const QString &folder) { config = folder; }

    void setConfig(const QString &key, const QString &value) const
    {
        QDir().mkpath(config + QStringLiteral("/Zorvane Vox"));
        QSettings ini(config + QStringLiteral("/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(key, value);
    }

    QString commandLine() const
    {
        QSettings ini(config + QStringLiteral("/Zorvane Vox/Zorvane Vox.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        return ini.value(QStringLiteral("ZCommandLine")).toString();
    }

    QString logText() const
    {
        QString text;
        const QDir logs(data + QStringLiteral("/Zorvane Vox/Log"));
        for (const QString &name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }
};

// One run of the stand-in launcher.
class Host
{
public:
    explicit Host(const UserDirs &dirs, QStringList extraEnv = {}, QString program = QString())
        : m_program(program.isEmpty() ? zvtest::binaryPath(QStringLiteral("zvapphost")) : program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dirs.config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dirs.data);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dirs.runtime);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dirs.cache);
        env.insert(QStringLiteral("HOME"), dirs.home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const QString &pair : extraEnv)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(dirs.work);
    }

    ~Host()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("exit\n");
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }

    void start(const QStringList &arguments)
    {
        m_process.start(m_program, arguments);
        ASSERT_TRUE(m_process.waitForStarted(kWaitMs)) << qPrintable(m_program);
    }

    // The next unread line that begins with the prefix; empty when none came in time.
    QString waitLine(const QString &prefix, int timeoutMs = kWaitMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            readLines();
            for (int i = m_cursor; i < m_lines.size(); ++i) {
                if (m_lines.at(i).startsWith(prefix)) {
                    m_cursor = i + 1;
                    return m_lines.at(i);
                }
            }
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning) {
                readLines();
                for (int i = m_cursor; i < m_lines.size(); ++i) {
                    if (m_lines.at(i).startsWith(prefix)) {
                        m_cursor = i + 1;
                        return m_lines.at(i);
                    }
                }
                return QString();
            }
            m_process.waitForReadyRead(20);
            // Servers of this test process answer the host meanwhile
            QCoreApplication::processEvents();
        }
    }

    // Exit status, or -1 when the process crashed or did not end in time. A process whose end was
    // already noticed (while events were processed for another wait) is not waited for: Qt's wait
    // answers false for it.
    int finish(int timeoutMs = kWaitMs)
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
            return -1;
        readLines();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    // Sends the signal to the running process; false when it is not running.
    bool signal(int number)
    {
        return m_process.state() == QProcess::Running && ::kill(pid_t(m_process.processId()), number) == 0;
    }
    // Whether the process ended within the wait.
    bool ended(int timeoutMs) { return m_process.waitForFinished(timeoutMs) || m_process.state() == QProcess::NotRunning; }
    // Exit status of an ended process, -1 after a crash.
    int status() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    QStringList lines()
    {
        readLines();
        return m_lines;
    }
    QString errorText() { return QString::fromUtf8(m_stderr += m_process.readAllStandardError()); }

private:
    void readLines()
    {
        m_buffer += m_process.readAllStandardOutput();
        int end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    }

    QString m_program;
    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_stderr;
    QStringList m_lines;
    int m_cursor = 0;
};

} // namespace startuptest
