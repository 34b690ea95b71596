#include "drivers/external/midi/zmiditransport.h"

#include <QByteArray>
#include <QDebug>
#include <QFileInfo>
#include <QTimer>
#include <QVariant>
#include <csignal>
#include <jack/jack.h>
#include <mutex>
#include <rtmidi/RtMidi.h>
#include <vector>

#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "base/core/zorvanecategory.h"

namespace zmiditransport {

// The client name of every RtMidi object of this program; its own ports are known by it
const char *const ClientName = "Zorvane MIDI";
constexpr int RefreshMs = 1000;
// The ALSA kernel's loopback: lights sent there would come back as key presses
const char *const LoopbackClient = "Midi Through";

RtMidi::Api apiOf(ZMidiTransport::Backend backend)
{
    return backend == ZMidiTransport::AlsaBackend ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// JACK's own messages of the last probe (a missing server among them): shown with the probe's
// outcome when that changes, not at every probe of a machine without a server. JACK calls in
// from the threads of every client this program has, all at once when the server ends. A standard
// mutex, which the race checker follows (QMutex locks inside QtCore).
std::mutex &jackMessageLock()
{
    static std::mutex lock;
    return lock;
}

QStringList &jackMessageList()
{
    static QStringList messages;
    return messages;
}

// At most this many kept: a server gone writes one per client per refresh
constexpr int MaxJackMessages = 32;

void jackMessage(const char *text)
{
    const QString message = QString::fromLocal8Bit(text);
    std::lock_guard<std::mutex> locker(jackMessageLock());
    QStringList &messages = jackMessageList();
    if (messages.size() < MaxJackMessages)
        messages << message;
}

QStringList jackMessages()
{
    std::lock_guard<std::mutex> locker(jackMessageLock());
    return jackMessageList();
}

void clearJackMessages()
{
    std::lock_guard<std::mutex> locker(jackMessageLock());
    jackMessageList().clear();
}

// Whether a JACK server runs: RtMidi's JACK backend would crash without one
bool jackServerRuns()
{
    jack_set_error_function(&jackMessage);
    jack_set_info_function(&jackMessage);
    clearJackMessages();
    jack_status_t status = jack_status_t(0);
    jack_client_t *client = jack_client_open("Zorvane MIDI probe", JackNoStartServer, &status);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

// The names of the ports an RtMidi object lists, in its order
template <class Port>
QStringList portNames(Port &port)
{
    QStringList names;
    const unsigned int count = port.getPortCount();
    for (unsigned int i = 0; i < count; ++i)
        names << QString::fromStdString(port.getPortName(i));
    return names;
}

} // namespace zmiditransport

using namespace zmiditransport;

ZMidiTransport::ZMidiTransport()
{
    autoRelease = true;
}

ZMidiTransport::~ZMidiTransport()
{
    ZMidiOut *out = ZMidiOut::instance();
    for (const QString &name : qAsConst(m_outputNames)) {
        if (out)
            out->removePort(name);
    }
    m_outputs.clear();
}

QString ZMidiTransport::displayName(const QString &portName)
{
    const int colon = portName.indexOf(QLatin1Char(':'));
    return colon > 0 ? portName.left(colon) : portName;
}

bool ZMidiTransport::isOwnPort(const QString &portName)
{
    return portName.startsWith(QLatin1String(ClientName));
}

ZMidiTransport::Backend ZMidiTransport::start()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &ZMidiTransport::refresh);
        m_timer->start(RefreshMs);
    }
    refresh();
    // The input ports open now, not at the input's next refresh
    ZMidiIn::instance()->enumerate();
    return m_backend;
}

bool ZMidiTransport::openBackend()
{
    Backend found = NoBackend;
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
        found = AlsaBackend;
    else if (jackServerRuns())
        found = JackBackend;
    if (found == NoBackend) {
        const QString text = QStringLiteral("ZMidiTransport: no ALSA sequencer and no JACK server");
        if (m_errorText != text) {
            const QStringList messages = jackMessages();
            for (const QString &message : messages)
                qCDebug(zorvaneCategory) << "JACK:" << message;
            qCDebug(zorvaneCategory) << text;
        }
        m_errorText = text;
        return false;
    }
    // A JACK server that ends writes its clients a broken pipe: the program goes on without it
    if (found == JackBackend)
        std::signal(SIGPIPE, SIG_IGN);
    try {
        m_inputLister = std::make_unique<RtMidiIn>(apiOf(found), ClientName);
        m_outputLister = std::make_unique<RtMidiOut>(apiOf(found), ClientName);
    } catch (const RtMidiError &error) {
        m_errorText = QStringLiteral("ZMidiTransport::start: ") + QString::fromStdString(error.getMessage());
        qCDebug(zorvaneCategory) << m_errorText;
        m_inputLister.reset();
        m_outputLister.reset();
        return false;
    }
    m_backend = found;
    m_errorText.clear();
    return true;
}

void ZMidiTransport::refresh()
{
    // Without a backend yet, one that has come since (a JACK server started later) is taken
    if ((!m_inputLister || !m_outputLister) && !openBackend())
        return;
    // An ended JACK server leaves its last port lists readable to its clients (they keep its
    // shared memory mapped): its ports are dropped, and a server started later is taken
    if (m_backend == JackBackend && !jackServerRuns()) {
        dropBackend();
        return;
    }
    refreshOutputs();
}

void ZMidiTransport::dropBackend()
{
    ZMidiOut *out = ZMidiOut::instance();
    for (const QString &name : qAsConst(m_outputNames))
        out->removePort(name);
    m_outputNames.clear();
    m_outputs.clear();
    out->setMidiOutDevState(m_outputNames);
    m_inputLister.reset();
    m_outputLister.reset();
    m_backend = NoBackend;
    m_errorText = QStringLiteral("ZMidiTransport: the JACK server has ended");
    qCDebug(zorvaneCategory) << m_errorText;
    ZMidiIn::instance()->updatePorts(QStringList());
}

template <class Lister>
bool ZMidiTransport::listPorts(Lister &lister, QStringList *names)
{
    try {
        *names = portNames(lister);
        return true;
    } catch (const RtMidiError &error) {
        m_errorText = QStringLiteral("ZMidiTransport::refresh: ") + QString::fromStdString(error.getMessage());
        return false;
    }
}

bool ZMidiTransport::inputPortNames(QStringList *names)
{
    return m_inputLister && listPorts(*m_inputLister, names);
}

std::unique_ptr<RtMidiIn> ZMidiTransport::makeInput(unsigned int queueSize)
{
    return std::make_unique<RtMidiIn>(apiOf(m_backend), ClientName, queueSize);
}

void ZMidiTransport::refreshOutputs()
{
    QStringList names;
    if (!listPorts(*m_outputLister, &names))
        return;
    ZMidiOut *device = ZMidiOut::instance();
    const QStringList before = m_outputNames;
    for (const QString &name : QStringList(m_outputNames)) {
        if (names.contains(name))
            continue;
        m_outputNames.removeAll(name);
        m_outputs.remove(name);
        device->removePort(name);
    }
    for (const QString &name : qAsConst(names)) {
        if (isOwnPort(name) || m_outputs.contains(name) || displayName(name) == QLatin1String(LoopbackClient))
            continue;
        std::shared_ptr<RtMidiOut> midi;
        try {
            midi = std::make_shared<RtMidiOut>(apiOf(m_backend), ClientName);
            const int index = portNames(*midi).indexOf(name);
            if (index < 0)
                continue;
            midi->openPort(unsigned(index), "RtMidi Output");
        } catch (const RtMidiError &error) {
            m_errorText = QStringLiteral("ZMidiTransport: output ") + name + QStringLiteral(": ")
                + QString::fromStdString(error.getMessage());
            qCDebug(zorvaneCategory) << m_errorText;
            continue;
        }
        m_outputs.insert(name, midi);
        m_outputNames << name;
        const std::weak_ptr<RtMidiOut> held = midi;
        device->addPort(name, displayName(name), [held](const QByteArray &message, QString *error) {
            const std::shared_ptr<RtMidiOut> port = held.lock();
            if (!port) {
                *error = QStringLiteral("port closed");
                return false;
            }
            try {
                port->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
            } catch (const RtMidiError &failure) {
                *error = QString::fromStdString(failure.getMessage());
                return false;
            }
            return true;
        });
        device->open(name);
    }
    // A changed list: find the ports that loop back, keep the timecode outputs chosen
    if (m_outputNames != before) {
        device->midiOutloopTest();
        device->setMidiOutDevState(m_outputNames);
    }
}
