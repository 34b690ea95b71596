#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "xsession.h"
#include "zvtestenv.h"

namespace acceptance {

ProgramRun::ProgramRun(const QString &home, const QByteArray &display)
    : m_home(home)
    , m_display(display)
{
}

ProgramRun::~ProgramRun()
{
    stop();
}

bool ProgramRun::installInto(const QString &folder)
{
    const QDir bin(zvtest::binaryPath(QString()));
    if (!QDir().mkpath(folder))
        return false;
    const QString program = folder + QStringLiteral("/zorvane");
    QFile::remove(program);
    if (!QFile::copy(bin.filePath(QStringLiteral("zorvane")), program))
        return false;
    for (const QFileInfo &entry : bin.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString link = folder + QLatin1Char('/') + entry.fileName();
        if (entry.fileName() != QLatin1String("zorvane") && !QFileInfo::exists(link)
            && !QFile::link(entry.absoluteFilePath(), link))
            return false;
    }
    m_installed = program;
    return true;
}

bool ProgramRun::start(const QStringList &arguments, const QString &logPath)
{
    stop();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *sub : {".config", ".local/share", ".cache", "runtime", "tmp", "Documents", "Desktop"})
        QDir().mkpath(m_home + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(m_home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home + QStringLiteral("/runtime"));
    // Its own temporary folder: two homes are two programs, as on two machines
    environment.insert(QStringLiteral("TMPDIR"), m_home + QStringLiteral("/tmp"));
    // The program on the test's server, as a person's desktop session has it
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("EGL_PLATFORM"));
    environment.remove(QStringLiteral("ZV_OWN_DISPLAY"));
    environment.remove(QStringLiteral("ZV_DISPLAY_FILE"));
    environment.remove(QStringLiteral("ZV_TEST_CHILD"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // A library tile's picture comes from one run of the ffmpeg program, given 5 s; on two busy
    // cores beside sanitized programs a run has taken longer, and the tile then stays without
    // its picture
    environment.insert(QStringLiteral("ZV_SNAPSHOT_TIMEOUT_MS"), QString::number(roadMs(30000)));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + m_home + QStringLiteral("/runtime/no-session-bus"));
    for (auto extra = m_extra.constBegin(); extra != m_extra.constEnd(); ++extra)
        environment.insert(extra.key(), extra.value());
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(m_home);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(logPath, QIODevice::Append);
    m_process->start(m_installed.isEmpty() ? zvtest::binaryPath(QStringLiteral("zorvane")) : m_installed, arguments);
    return m_process->waitForStarted(roadMs(10000));
}

qint64 ProgramRun::peakResidentKb() const
{
    if (!running())
        return -1;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool ProgramRun::writeSoundConfig(const QByteArray &slave, const QByteArray &listedAs, const QString &driver)
{
    QFile config(m_home + QStringLiteral("/.asoundrc"));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = "pcm.!default {\n"
                            "    type plug\n"
                            "    slave.pcm " + slave + "\n"
                            "    hint { show on description \"" + listedAs + "\" }\n"
                            "}\n";
    if (config.write(text) != text.size())
        return false;
    setEnvironment(QStringLiteral("SDL_AUDIODRIVER"), driver);
    return true;
}

bool ProgramRun::useNullSoundCard()
{
    // The dummy driver stays the fallback where ALSA cannot start
    return writeSoundConfig("\"null\"", "Zorvane null output", QStringLiteral("alsa,dummy"));
}

bool ProgramRun::useJackSoundCard(const QString &client)
{
    const QByteArray ports = client.toUtf8();
    // No fallback: sound that went elsewhere would not be heard by the test
    return writeSoundConfig("{\n        type jack\n        playback_ports { 0 \"" + ports + ":input_1\" 1 \"" + ports
                                + ":input_2\" }\n    }",
                            "Zorvane JACK output", QStringLiteral("alsa"));
}

bool ProgramRun::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool ProgramRun::waitEnded(int timeoutMs)
{
    if (!running())
        return true;
    return m_process->waitForFinished(roadMs(timeoutMs));
}

int ProgramRun::exitCode() const
{
    if (!m_process || m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process->exitCode();
}

void ProgramRun::stop()
{
    if (!running())
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(roadMs(15000))) {
        m_process->kill();
        m_process->waitForFinished(roadMs(5000));
    }
}

} // namespace acceptance
