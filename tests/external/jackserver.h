#pragma once

// A JACK server of the test program's own on the dummy driver (package jackd1), under a name of
// its own, so that MIDI ports exist where the machine has no sound card. Its clients (the test's
// and the programs it starts) find it through JACK_DEFAULT_SERVER, which start sets.

#include <QProcess>
#include <QString>

namespace zvtest {

class JackServer
{
public:
    JackServer() = default;
    ~JackServer();
    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    // Starts jackd and waits until it answers a client; false with the reason in *error.
    bool start(QString *error);
    // Ends the server.
    void stop();

private:
    QProcess m_process;
};

} // namespace zvtest
