#pragma once

// The built program `zorvane` as a process of its own, started as a person starts it: on an X
// display, with a home and XDG folders of its own, and optionally a project path as argument.

#include <QProcess>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace acceptance {

class ProgramRun
{
public:
    // home: the folder that becomes HOME; the XDG folders are made inside it.
    ProgramRun(const QString &home, const QByteArray &display);
    ~ProgramRun();

    // Makes the folder an installation of its own: a copy of bin/zorvane (its program folder is
    // where the program looks for what ships with it) and links to everything else in bin. Later
    // starts run that copy. False when the folder could not be made.
    bool installInto(const QString &folder);
    // Starts bin/zorvane beside the test program (or the installed copy); its output goes to
    // logPath (appended). False when it could not be started.
    bool start(const QStringList &arguments, const QString &logPath);
    bool running() const;
    // Waits until the process has ended on its own; false when it still runs after the time.
    bool waitEnded(int timeoutMs);
    // Exit code of the ended process; -1 after a crash.
    int exitCode() const;
    // Ends a process that is still running (SIGTERM, then SIGKILL after a while).
    void stop();
    // The most memory the running process has held resident so far (VmHWM), in kB; -1 when it
    // does not run.
    qint64 peakResidentKb() const;
    // A variable the program starts with on top of the road's own (SDL_AUDIODRIVER among them).
    void setEnvironment(const QString &name, const QString &value) { m_extra.insert(name, value); }
    // Sound through ALSA's null plugin, listed as one output ("Zorvane null output") that any number
    // of streams may open at once, as a desktop's sound server allows: the SDL dummy driver's one
    // device opens only once. Written as the home's .asoundrc; false when it could not be.
    bool useNullSoundCard();
    // Sound through ALSA's JACK plugin into the two input ports of a JACK client of the test
    // ("client:input_1", "client:input_2"), listed as one output ("Zorvane JACK output") that any
    // number of streams may open at once; the JACK server paces them as a sound card does.
    bool useJackSoundCard(const QString &client);

private:
    // The home's .asoundrc: the default device over the slave definition, listed under the name
    bool writeSoundConfig(const QByteArray &slave, const QByteArray &listedAs, const QString &driver);
    QString m_home;
    QByteArray m_display;
    QString m_installed;
    std::unique_ptr<QProcess> m_process;
    QMap<QString, QString> m_extra;
};

// Ends the program where it goes out of scope. Declared after a server the program is a client of
// (a JACK server), it ends the program before the server goes.
class ProgramEndsHere
{
public:
    explicit ProgramEndsHere(std::unique_ptr<ProgramRun> &run) : m_run(run) {}
    ~ProgramEndsHere()
    {
        if (m_run)
            m_run->stop();
    }
    ProgramEndsHere(const ProgramEndsHere &) = delete;
    ProgramEndsHere &operator=(const ProgramEndsHere &) = delete;

private:
    std::unique_ptr<ProgramRun> &m_run;
};

} // namespace acceptance
