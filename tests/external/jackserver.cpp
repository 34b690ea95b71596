#include "jackserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>
#include <jack/jack.h>

#include "zvtestenv.h"

namespace zvtest {

JackServer::~JackServer()
{
    stop();
}

QString JackServer::name()
{
    return QStringLiteral("zvtest%1").arg(QCoreApplication::applicationPid());
}

void JackServer::useName()
{
    qputenv("JACK_DEFAULT_SERVER", name().toLatin1());
}

namespace {

QStringList jackdArguments(const QString &name, int rate = 48000, int period = 1024)
{
    // The server ends with the test program, even one killed at its time-out: a server left
    // behind keeps its place among the few JACK allows and its shared memory. Clients get ten
    // seconds a cycle: at the default half second a loaded test machine has them dropped.
    return {QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), QStringLiteral("jackd"), QStringLiteral("-n"),
            name, QStringLiteral("--no-realtime"), QStringLiteral("-t"), QStringLiteral("10000"),
            QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-r"), QString::number(rate),
            QStringLiteral("-p"), QString::number(period)};
}

bool serverAnswers(const QString &name)
{
    jack_status_t status = jack_status_t(0);
    jack_client_t *client = jack_client_open("zvtest probe", jack_options_t(JackNoStartServer | JackServerName), &status,
                                             name.toLatin1().constData());
    if (client)
        jack_client_close(client);
    return client != nullptr;
}

// Whether a process runs a JACK server of that name
bool serverProcessRuns(const QString &name)
{
    const QByteArray wanted = "-n\0" + name.toLatin1() + '\0';
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(wanted))
            return true;
    }
    return false;
}

// The servers of earlier test programs that were killed without ending them hold JACK's places
// (at most eight): each is started once more under its name, which takes its place back, and
// ended cleanly, which frees it
void reclaimDeadServers(const QString &own)
{
    const QString folder = QStringLiteral("/dev/shm/jack-%1").arg(::getuid());
    for (const QString &name : QDir(folder).entryList({QStringLiteral("zvtest*")}, QDir::Dirs)) {
        if (name == own || serverProcessRuns(name))
            continue;
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("setpriv"), jackdArguments(name));
        if (server.waitForStarted(5000))
            waitUntil([&] { return serverAnswers(name) || server.state() == QProcess::NotRunning; }, 5000);
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(2000);
        QDir(folder + QLatin1Char('/') + name).removeRecursively();
    }
}

} // namespace

bool JackServer::start(QString *error, int rate, int period)
{
    useName();
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("setpriv"), jackdArguments(name(), rate, period));
        if (!m_process.waitForStarted(10000)) {
            *error = QStringLiteral("jackd (package jackd1) did not start: ") + m_process.errorString();
            return false;
        }
        const bool up = waitUntil([this] { return serverAnswers(name()) || m_process.state() == QProcess::NotRunning; },
                                  10000)
                        && m_process.state() == QProcess::Running;
        if (up)
            return true;
        const QString said = QString::fromLocal8Bit(m_process.readAll());
        stop();
        if (attempt == 0 && said.contains(QLatin1String("too many servers"))) {
            reclaimDeadServers(name());
            continue;
        }
        *error = QStringLiteral("no JACK server answered: ") + said;
        return false;
    }
    return false;
}

namespace {

JackServer *sharedServer = nullptr;

} // namespace

bool JackServer::startShared(QString *error)
{
    if (!sharedServer)
        sharedServer = new JackServer;
    return sharedServer->running() || sharedServer->start(error);
}

void JackServer::stopShared()
{
    delete sharedServer;
    sharedServer = nullptr;
}

void JackServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

MidiRecorder::MidiRecorder(const char *client, const char *port)
    : m_port(RtMidi::UNIX_JACK, client)
{
    m_port.setCallback(&MidiRecorder::received, this);
    m_port.ignoreTypes(false, false, false);
    m_port.openVirtualPort(port);
}

QList<QByteArray> MidiRecorder::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

bool MidiRecorder::waitFor(const QByteArray &message, int timeoutMs) const
{
    return waitUntil([&] { return messages().contains(message); }, timeoutMs);
}

void MidiRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

void MidiRecorder::received(double, std::vector<unsigned char> *message, void *self)
{
    auto *recorder = static_cast<MidiRecorder *>(self);
    std::lock_guard<std::mutex> lock(recorder->m_mutex);
    recorder->m_messages << QByteArray(reinterpret_cast<const char *>(message->data()), int(message->size()));
}

} // namespace zvtest
