#include "drivers/external/midi/zmidiin.h"

#include <QMutexLocker>
#include <cstdint>
#include <rtmidi/RtMidi.h>
#include <vector>

#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmiditransport.h"
#include "base/core/zorvanecategory.h"

namespace zmidiin {

// RtMidi's callback of every input port; the user data is the port's index
void midiInputCallback(double, std::vector<unsigned char> *message, void *userData)
{
    if (!message || message->empty())
        return;
    ZMidiIn::instance()->receiveMessage(int(reinterpret_cast<std::intptr_t>(userData)),
                                        QByteArray(reinterpret_cast<const char *>(message->data()), int(message->size())));
}

} // namespace zmidiin

ZMidiIn::ZMidiIn()
{
    autoRelease = true;
    setType(ECD_MidiIn);
    qRegisterMetaType<MTCMessageType>("MTCMessageType");
    qRegisterMetaType<MTCPacket>("MTCPacket");
    readSettings();
    connect(ZConfiger::instance(), &ZConfiger::configChanged, this, &ZMidiIn::readSettings);
    enumerate();
    startTimer(RefreshMs, Qt::CoarseTimer);
}

ZMidiIn::~ZMidiIn()
{
    for (auto &entry : m_ports) {
        if (entry.second)
            entry.second->closePort();
    }
    m_ports.clear();
}

void ZMidiIn::readSettings()
{
    ZConfiger *config = ZConfiger::instance();
    m_allChannels.store(config->getConfigBool(QStringLiteral("MidiAllChn")));
    m_usedChannel.store(config->getConfigInt(QStringLiteral("MidiUsedChn")));
    m_timeCodeMode.store(config->getConfigInt(QStringLiteral("TimeCodeMode")));
    const QString device = config->getConfigString(QStringLiteral("MTCDeviceName"));
    QMutexLocker settings(&m_settingsLock);
    m_mtcDevice = device;
}

QString ZMidiIn::keyText(int channel, bool controlChange, int number)
{
    if (controlChange)
        return QStringLiteral("%1/CC%2").arg(channel).arg(number);
    static const char *const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return QStringLiteral("%1/%2%3").arg(channel).arg(QLatin1String(names[number % 12])).arg(number / 12 - 5);
}

QString ZMidiIn::portName(const ECD_ID &id) const
{
    bool ok = false;
    const int index = id.toInt(&ok);
    QMutexLocker locker(&m_portLock);
    return ok ? m_names.value(index) : QString();
}

void ZMidiIn::receiveMessage(const ECD_ID &port, const QByteArray &message)
{
    if (message.isEmpty())
        return;
    switch (quint8(message.at(0)) & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xB0: channelMessage(port, message); break;
    case 0xF0: systemMessage(port, message); break;
    default: break;
    }
}

void ZMidiIn::channelMessage(const ECD_ID &port, const QByteArray &message)
{
    if (message.size() < 3)
        return;
    const quint8 status = quint8(message.at(0));
    const int channel = (status & 0x0F) + 1;
    if (!m_allChannels.load() && channel != m_usedChannel.load())
        return;
    const bool controlChange = (status & 0xF0) == 0xB0;
    const int number = quint8(message.at(1));
    if (controlChange && number == 15)
        return;
    emitControlAction(ECD_MidiIn, port, keyText(channel, controlChange, number), quint8(message.at(2)), message.left(3));
}

void ZMidiIn::systemMessage(const ECD_ID &port, const QByteArray &message)
{
    if (quint8(message.at(0)) == 0xFF) {
        emit timecodeAction(ECD_MidiIn, port, MTC_Reset, -1, 255, 255, 255, 255);
        return;
    }
    if (m_timeCodeMode.load() != 0)
        return;
    // The port as the lists show it ("client:port" shows as its client), or its full name
    const QString name = portName(port);
    QString wanted;
    {
        QMutexLocker settings(&m_settingsLock);
        wanted = m_mtcDevice;
    }
    if (name.isEmpty() || wanted.isEmpty() || (name != wanted && ZMidiTransport::displayName(name) != wanted))
        return;
    QMutexLocker locker(&m_parserLock);
    m_parser.parse(message);
    if (!m_parser.isReady())
        return;
    m_parser.clearReady();
    const int type = m_parser.messageType();
    MTCPacket time;
    switch (type) {
    case MTC_QuarterFrame: time = m_parser.quarterTimeCode(); break;
    case MTC_Frame:
    case MTC_FullFrame: time = m_parser.timeCode(); break;
    case MTC_Start:
    case MTC_Continue:
    case MTC_Stop: time = MTCPacket{-1, 255, 255, 255, 255}; break;
    default: return;
    }
    locker.unlock();
    emit timecodeAction(ECD_MidiIn, port, type, time.fpsType, time.hour, time.min, time.sec, time.frame);
}

void ZMidiIn::enumerate()
{
    QStringList names;
    if (ZMidiTransport::instance()->inputPortNames(&names))
        updatePorts(names);
}

bool ZMidiIn::openPort(RtMidiIn *port, int index, const char *operation)
{
    try {
        port->openPort(unsigned(index), "RtMidi Input");
        port->ignoreTypes(false, false, false);
    } catch (const RtMidiError &error) {
        setErrorText(QLatin1String(operation) + QStringLiteral(": ") + QString::fromStdString(error.getMessage()));
        return false;
    }
    return true;
}

std::unique_ptr<RtMidiIn> ZMidiIn::makePort(int index, const QString &name)
{
    ZMidiTransport *transport = ZMidiTransport::instance();
    // This program's own outputs: their lights would come back as key presses
    if (transport->backend() == ZMidiTransport::NoBackend || ZMidiTransport::isOwnPort(name))
        return nullptr;
    std::unique_ptr<RtMidiIn> port;
    try {
        port = transport->makeInput(100);
        port->setCallback(&zmidiin::midiInputCallback, reinterpret_cast<void *>(std::intptr_t(index)));
    } catch (const RtMidiError &error) {
        setErrorText(QStringLiteral("ZMidiIn::enumerate: ") + QString::fromStdString(error.getMessage()));
        return nullptr;
    }
    openPort(port.get(), index, "ZMidiIn::enumerate");
    return port;
}

void ZMidiIn::updatePorts(const QStringList &names)
{
    QStringList old;
    {
        QMutexLocker locker(&m_portLock);
        if (names == m_names)
            return;
        old = m_names;
    }
    const int before = old.size();
    const int after = names.size();
    // Gone from the end: closed and dropped (RtMidi's threads are joined outside the lock)
    for (int i = after; i < before; ++i) {
        auto it = m_ports.find(i);
        if (it == m_ports.end())
            continue;
        if (it->second)
            it->second->closePort();
        m_ports.erase(it);
    }
    {
        // The new names before the new ports speak
        QMutexLocker locker(&m_portLock);
        m_names = names;
    }
    for (int i = before; i < after; ++i)
        m_ports[i] = makePort(i, names.at(i));
    // Another port at the same index: the same object, opened again on it
    for (int i = 0; i < qMin(before, after); ++i) {
        if (old.at(i) == names.at(i))
            continue;
        std::unique_ptr<RtMidiIn> &port = m_ports[i];
        if (port)
            port->closePort();
        if (ZMidiTransport::isOwnPort(names.at(i)))
            continue;
        if (!port)
            port = makePort(i, names.at(i));
        else
            openPort(port.get(), i, "ZMidiIn::enumerate");
    }
    QMap<QString, QString> listed;
    for (int i = 0; i < after; ++i) {
        if (!ZMidiTransport::isOwnPort(names.at(i)))
            listed.insert(QString::number(i), ZMidiTransport::displayName(names.at(i)));
    }
    setDevices(listed);
    emit deviceChanged(ECD_MidiIn);
}

bool ZMidiIn::indexOf(const ECD_ID &id, const char *operation, int *index)
{
    if (id.isNull()) {
        setErrorText(QLatin1String(operation) + QStringLiteral(": ECD_ID is null!"));
        return false;
    }
    bool ok = false;
    *index = id.toInt(&ok);
    if (!ok) {
        setErrorText(QLatin1String(operation) + QStringLiteral(": ECD_ID is not int type!"));
        return false;
    }
    return true;
}

bool ZMidiIn::open(const ECD_ID &id)
{
    int index = -1;
    if (!indexOf(id, "ZMidiIn::open", &index))
        return false;
    const auto it = m_ports.find(index);
    if (it == m_ports.end()) {
        setErrorText(QStringLiteral("ZMidiIn::open: midiin is not exist!"));
        return false;
    }
    if (isOpened(id)) {
        qCDebug(zorvaneCategory) << "ZMidiIn::open: device is opened!";
        return true;
    }
    if (!it->second) {
        setErrorText(QStringLiteral("ZMidiIn::open: midiin is null!"));
        return false;
    }
    if (!openPort(it->second.get(), index, "ZMidiIn::open"))
        return false;
    emit deviceOpended(ECD_MidiIn, id);
    return true;
}

bool ZMidiIn::close(const ECD_ID &id)
{
    int index = -1;
    if (!indexOf(id, "ZMidiIn::close", &index))
        return false;
    if (!isOpened(id)) {
        qCDebug(zorvaneCategory) << "ZMidiIn::close: device not open!";
        return true;
    }
    const auto it = m_ports.find(index);
    if (it == m_ports.end() || !it->second) {
        setErrorText(QStringLiteral("ZMidiIn::close: midiin is null!"));
        return false;
    }
    try {
        it->second->closePort();
    } catch (const RtMidiError &error) {
        setErrorText(QStringLiteral("ZMidiIn::close: ") + QString::fromStdString(error.getMessage()));
        return false;
    }
    emit deviceClosed(ECD_MidiIn, id);
    return true;
}

bool ZMidiIn::isOpened(const ECD_ID &id)
{
    int index = -1;
    if (!indexOf(id, "ZMidiIn::isOpened", &index))
        return false;
    const auto it = m_ports.find(index);
    if (it == m_ports.end() || !it->second) {
        setErrorText(QStringLiteral("ZMidiIn::isOpened: midiin is null!"));
        return false;
    }
    return it->second->isPortOpen();
}
