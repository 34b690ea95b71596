#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

class QTimer;
class RtMidiIn;
class RtMidiOut;

// The MIDI system of this machine behind the MIDI input and output devices, through RtMidi: the
// ALSA sequencer where /dev/snd/seq exists, else a running JACK server (RtMidi's JACK backend is
// only touched after a server answered), else none until one of them appears (looked for once a
// second). ZMidiIn lists the input ports through it and keeps its own RtMidi inputs; every output
// port of another program but the ALSA loopback "Midi Through" is listed with ZMidiOut and opened,
// so lights reach it, refreshed once a second. Main thread; backend errors become the error text,
// never an exception.
class ZV_EXPORT ZMidiTransport : public QObject, public Instance<ZMidiTransport>
{
    Q_OBJECT
    friend class Instance<ZMidiTransport>;

public:
    enum Backend
    {
        NoBackend,
        AlsaBackend,
        JackBackend,
    };

    ~ZMidiTransport() override;

    // Starts the refresh (once a second: the backend while none is chosen, then the ports) and
    // refreshes now. The backend chosen so far.
    Backend start();
    Backend backend() const { return m_backend; }
    // Looks for new and vanished ports now.
    void refresh();

    // The input ports' full names in RtMidi's order (an index is the port number); false (the
    // error text set) without a backend or when listing failed.
    bool inputPortNames(QStringList *names);
    // A new RtMidi input of the backend under this program's client name, with a queue of that
    // many messages; throws RtMidiError. Only while a backend is chosen.
    std::unique_ptr<RtMidiIn> makeInput(unsigned int queueSize);
    // Whether the port is one of this program's own.
    static bool isOwnPort(const QString &portName);
    // The full names of the output ports opened (destinations written).
    QStringList outputPorts() const { return m_outputNames; }
    // The last backend error, empty when none.
    QString errorText() const { return m_errorText; }

    // The name a port shows: its client's name (ALSA and JACK write "client:port"), as the
    // controller calls itself ("APC40 mkII").
    static QString displayName(const QString &portName);

private:
    ZMidiTransport();
    // Chooses the backend and makes its port listers; false (the error text set) without one.
    bool openBackend();
    // Closes every port and the listers, and chooses no backend (an ended JACK server).
    void dropBackend();
    void refreshOutputs();
    // The lister's port names; false (the error text set) when the backend failed.
    template <class Lister>
    bool listPorts(Lister &lister, QStringList *names);

    Backend m_backend = NoBackend;
    QTimer *m_timer = nullptr;
    // Lists the ports; holds none open
    std::unique_ptr<RtMidiIn> m_inputLister;
    std::unique_ptr<RtMidiOut> m_outputLister;
    QMap<QString, std::shared_ptr<RtMidiOut>> m_outputs;
    QStringList m_outputNames;
    QString m_errorText;
};
