#include "jackserver.h"

#include <QCoreApplication>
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

bool JackServer::start(QString *error)
{
    useName();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("jackd"), {QStringLiteral("-n"), name(), QStringLiteral("--no-realtime"), QStringLiteral("-d"),
                                              QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"),
                                              QStringLiteral("-p"), QStringLiteral("1024")});
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("jackd (package jackd1) did not start: ") + m_process.errorString();
        return false;
    }
    const bool up = waitUntil(
        [] {
            jack_client_t *client = jack_client_open("zvtest probe", JackNoStartServer, nullptr);
            if (client)
                jack_client_close(client);
            return client != nullptr;
        },
        10000);
    if (!up)
        *error = QStringLiteral("no JACK server answered: ") + QString::fromLocal8Bit(m_process.readAll());
    return up;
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
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

bool MidiRecorder::waitFor(const QByteArray &message, int timeoutMs) const
{
    return waitUntil([&] { return messages().contains(message); }, timeoutMs);
}

void MidiRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}

void MidiRecorder::received(double, std::vector<unsigned char> *message, void *self)
{
    auto *recorder = static_cast<MidiRecorder *>(self);
    QMutexLocker lock(&recorder->m_mutex);
    recorder->m_messages << QByteArray(reinterpret_cast<const char *>(message->data()), int(message->size()));
}

} // namespace zvtest
