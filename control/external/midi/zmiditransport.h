#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "zglobal.h"
#include "zinstance.h"

class QTimer;
class RtMidiIn;
class RtMidiOut;
namespace zmiditransport {
struct InputPort;
} // namespace zmiditransport

// The MIDI ports of this machine behind the MIDI input and output devices, through RtMidi: the
// ALSA sequencer where /dev/snd/seq exists, else a running JACK server (RtMidi's JACK backend is
// only touched after a server answered), else none until one of them appears. Every input port of
// another program is opened and its messages go to ZMidiIn (from RtMidi's thread); every output
// port of another program but the ALSA loopback "Midi Through" is listed with ZMidiOut and opened,
// so lights reach it. The lists are refreshed once a second. Main thread; backend errors become
// the error text, never an exception.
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

    // The full names of the ports opened (input: sources read; output: destinations written).
    QStringList inputPorts() const { return m_inputs.keys(); }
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
    void refreshInputs();
    void refreshOutputs();
    bool isOwnPort(const QString &portName) const;
    // The lister's port names; false (the error text set) when the backend failed.
    template <class Lister>
    bool listPorts(Lister &lister, QStringList *names);

    Backend m_backend = NoBackend;
    QTimer *m_timer = nullptr;
    // Lists the ports; holds none open
    std::unique_ptr<RtMidiIn> m_inputLister;
    std::unique_ptr<RtMidiOut> m_outputLister;
    QMap<QString, std::shared_ptr<zmiditransport::InputPort>> m_inputs;
    QMap<QString, std::shared_ptr<RtMidiOut>> m_outputs;
    QStringList m_outputNames;
    QString m_errorText;
};
