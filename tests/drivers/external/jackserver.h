#pragma once

// A JACK server of the test program's own on the dummy driver (package jackd1), under a name of
// its own, so that MIDI ports exist where the machine has no sound card. Its clients (the test's
// and the programs it starts) find it through JACK_DEFAULT_SERVER, which start sets.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <mutex>
#include <rtmidi/RtMidi.h>

namespace zvtest {

class JackServer
{
public:
    JackServer() = default;
    ~JackServer();
    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    // The server's name, this test program's own; clients find it once it is in
    // JACK_DEFAULT_SERVER (useName).
    static QString name();
    static void useName();
    // Starts jackd at the sample rate with the period in frames and waits until a client of its
    // own can make a port there; false with the reason in *error.
    bool start(QString *error, int rate = 48000, int period = 1024);
    bool running() const { return m_process.state() == QProcess::Running; }
    // Ends the server.
    void stop();

    // The test program's one server, shared by its tests: started on first need (true while it
    // runs), ended by stopShared or at the program's exit.
    static bool startShared(QString *error);
    static void stopShared();

    // Whether a server of that name answers a client
    static bool answers(const QString &name);
    // The servers of this user's test programs that were killed without ending: each keeps one of
    // the eight places jackd1 has for the servers of the whole machine. start reclaims them
    // (reclaimDeadServers) when no place is left.
    static QStringList deadServers();
    static void reclaimDeadServers();

private:
    QProcess m_process;
};

// A MIDI input port of a program of the test's own on the JACK server ("client:port"): records
// what arrives there (from RtMidi's thread).
class MidiRecorder
{
public:
    MidiRecorder(const char *client, const char *port);
    QList<QByteArray> messages() const;
    // Waits until the message has arrived; false after the time.
    bool waitFor(const QByteArray &message, int timeoutMs = 5000) const;
    void clear();
    // The port goes away, as when its device is unplugged.
    void close() { m_port.closePort(); }

private:
    static void received(double, std::vector<unsigned char> *message, void *self);

    // A standard mutex: the race checker follows it (QMutex locks inside QtCore, not instrumented)
    mutable std::mutex m_mutex;
    QList<QByteArray> m_messages;
    // Last: ended first, so that RtMidi's thread never writes into a list already gone
    RtMidiIn m_port;
};

} // namespace zvtest
