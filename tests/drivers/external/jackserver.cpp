#include "jackserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/shm.h>
#include <unistd.h>
#include <jack/jack.h>
#include <jack/midiport.h>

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

// A server takes clients before its driver runs, and until then refuses their ports ("cannot
// deliver port registration request"): it is ready once a client of its own, activated before it
// asks for its port as RtMidi's clients are, can make a port
bool serverTakesPorts(const QString &name)
{
    jack_status_t status = jack_status_t(0);
    jack_client_t *client = jack_client_open("zvtest probe", jack_options_t(JackNoStartServer | JackServerName), &status,
                                             name.toLatin1().constData());
    if (!client)
        return false;
    jack_port_t *port = nullptr;
    if (jack_activate(client) == 0) {
        port = jack_port_register(client, "probe", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (port)
            jack_port_unregister(client, port);
        jack_deactivate(client);
    }
    jack_client_close(client);
    return port != nullptr;
}

// Ends a server by SIGTERM: only a server that ends so gives its place in JACK's registry back (a
// killed one keeps it until a server of its name starts again). It closes its clients first,
// which on a loaded machine, with the test's clients under a sanitizer, takes seconds.
void endServer(QProcess &server)
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(60000))
        server.kill();
    server.waitForFinished(5000);
}

// jackd1's registry of servers (a System V segment shared by every user, at most eight places):
// the free places, and the names of this user's test servers whose process is gone (a server that
// was killed rather than ended keeps its place). The layout is jackd1's (libjack/shm.h); an
// unknown one reads as no room and no names.
struct ServerPlaces
{
    int free = 0;
    QStringList dead;
};

ServerPlaces serverPlaces()
{
    constexpr key_t registryKey = 0x282929;
    constexpr int places = 8, nameSize = 256, header = 24, place = 4 + nameSize;
    const int id = shmget(registryKey, 0, 0);
    if (id < 0)
        return {places, {}}; // no server has run yet
    void *at = shmat(id, nullptr, SHM_RDONLY);
    if (at == reinterpret_cast<void *>(-1))
        return {};
    const auto *bytes = static_cast<const char *>(at);
    quint32 magic = 0, headerLength = 0;
    memcpy(&magic, bytes, 4);
    memcpy(&headerLength, bytes + 16, 4);
    ServerPlaces found;
    // 'JACK', and the header's length as this layout has it
    if (magic == 0x4a41434b && headerLength == quint32(header + places * place)) {
        // Entries are "/jack-<uid>:<name>:"
        const QByteArray ours = "/jack-" + QByteArray::number(::getuid()) + ':';
        for (int i = 0; i < places; ++i) {
            const char *entry = bytes + header + i * place;
            qint32 pid = 0;
            memcpy(&pid, entry, 4);
            const QByteArray prefix(entry + 4, int(qstrnlen(entry + 4, nameSize)));
            if (pid == 0)
                ++found.free;
            if (pid <= 0 || !prefix.startsWith(ours) || ::kill(pid, 0) == 0 || errno != ESRCH)
                continue;
            const QByteArray name = prefix.mid(ours.size()).chopped(prefix.endsWith(':') ? 1 : 0);
            if (name.startsWith("zvtest"))
                found.dead << QString::fromLatin1(name);
        }
    }
    shmdt(at);
    return found;
}

} // namespace

bool JackServer::answers(const QString &name)
{
    return serverAnswers(name);
}

QStringList JackServer::deadServers()
{
    return serverPlaces().dead;
}

// Those of this machine's other test programs as well: each is started once more under its name,
// which takes its place back, and ended cleanly, which frees it
void JackServer::reclaimDeadServers()
{
    for (const QString &name : serverPlaces().dead) {
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("setpriv"), jackdArguments(name));
        if (server.waitForStarted(5000))
            waitUntil([&] { return serverAnswers(name) || server.state() == QProcess::NotRunning; }, 10000);
        endServer(server);
    }
}

bool JackServer::start(QString *error, int rate, int period)
{
    useName();
    // jackd1 serves at most eight servers at once on the machine: when all are taken, by the servers
    // of other test programs as well, the places of dead ones are reclaimed and a place is waited for
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("setpriv"), jackdArguments(name(), rate, period));
        if (!m_process.waitForStarted(10000)) {
            *error = QStringLiteral("jackd (package jackd1) did not start: ") + m_process.errorString();
            return false;
        }
        const bool up = waitUntil([this] { return serverTakesPorts(name()) || m_process.state() == QProcess::NotRunning; },
                                  10000)
                        && m_process.state() == QProcess::Running;
        if (up)
            return true;
        const QString said = QString::fromLocal8Bit(m_process.readAll());
        stop();
        if (!said.contains(QLatin1String("too many servers")) || waited.elapsed() > 120000) {
            *error = QStringLiteral("no JACK server answered: ") + said;
            return false;
        }
        reclaimDeadServers();
        // Otherwise a place is freed only by another program's server ending
        waitUntil([] { const ServerPlaces places = serverPlaces(); return places.free > 0 || !places.dead.isEmpty(); },
                  int(std::max<qint64>(0, 120000 - waited.elapsed())));
    }
}

namespace {

JackServer *sharedServer = nullptr;

} // namespace

bool JackServer::startShared(QString *error)
{
    if (!sharedServer) {
        sharedServer = new JackServer;
        // Ended after the program's own shutdown has closed its clients: a JACK client whose server
        // ends first closes itself on its own thread, which the race checker takes for a thread
        // ending inside an ignored call (libjack cancels it within pthread_join)
        static const bool endsAtExit = std::atexit(&JackServer::stopShared) == 0;
        Q_UNUSED(endsAtExit)
    }
    return sharedServer->running() || sharedServer->start(error);
}

void JackServer::stopShared()
{
    delete sharedServer;
    sharedServer = nullptr;
}

void JackServer::stop()
{
    endServer(m_process);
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
