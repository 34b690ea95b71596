#include "zmidiin.h"

#include <QMutexLocker>

#include "zconfiger.h"
#include "zmiditransport.h"
#include "zorvanecategory.h"

ZMidiIn::ZMidiIn()
{
    autoRelease = true;
    setType(ECD_MidiIn);
    qRegisterMetaType<MTCMessageType>("MTCMessageType");
    qRegisterMetaType<MTCPacket>("MTCPacket");
}

ZMidiIn::~ZMidiIn() = default;

QString ZMidiIn::keyText(int channel, bool controlChange, int number)
{
    if (controlChange)
        return QStringLiteral("%1/CC%2").arg(channel).arg(number);
    static const char *const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return QStringLiteral("%1/%2%3").arg(channel).arg(QLatin1String(names[number % 12])).arg(number / 12 - 5);
}

void ZMidiIn::receiveMessage(const ECD_ID &port, const QByteArray &message)
{
    if (message.isEmpty())
        return;
    {
        QMutexLocker locker(&m_portLock);
        if (m_closed.contains(port.toString()))
            return;
    }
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
    ZConfiger *config = ZConfiger::instance();
    if (!config->getConfigBool(QStringLiteral("MidiAllChn"))
        && channel != config->getConfigInt(QStringLiteral("MidiUsedChn")))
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
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigInt(QStringLiteral("TimeCodeMode")) != 0)
        return;
    // The port as the lists show it ("client:port" shows as its client)
    const QString name = port.toString();
    const QString wanted = config->getConfigString(QStringLiteral("MTCDeviceName"));
    if (wanted.isEmpty() || (name != wanted && ZMidiTransport::displayName(name) != wanted))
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

void ZMidiIn::addPort(const ECD_ID &id, const QString &name)
{
    QMap<QString, QString> ports = devices();
    ports.insert(id.toString(), name);
    setDevices(ports);
    {
        QMutexLocker locker(&m_portLock);
        m_closed.remove(id.toString());
    }
    emit deviceChanged(ECD_MidiIn);
}

void ZMidiIn::removePort(const ECD_ID &id)
{
    QMap<QString, QString> ports = devices();
    if (!ports.remove(id.toString()))
        return;
    setDevices(ports);
    {
        QMutexLocker locker(&m_portLock);
        m_closed.remove(id.toString());
    }
    emit deviceChanged(ECD_MidiIn);
}

bool ZMidiIn::open(const ECD_ID &id)
{
    if (id.isNull()) {
        setErrorText(QStringLiteral("ZMidiIn::open: ECD_ID is null!"));
        return false;
    }
    if (!devices().contains(id.toString())) {
        setErrorText(QStringLiteral("ZMidiIn::open: midiin is not exist!"));
        return false;
    }
    if (isOpened(id)) {
        qCDebug(zorvaneCategory) << "ZMidiIn::open: device is opened!";
        return true;
    }
    {
        QMutexLocker locker(&m_portLock);
        m_closed.remove(id.toString());
    }
    emit deviceOpended(ECD_MidiIn, id);
    return true;
}

bool ZMidiIn::close(const ECD_ID &id)
{
    if (id.isNull()) {
        setErrorText(QStringLiteral("ZMidiIn::close: ECD_ID is null!"));
        return false;
    }
    if (!isOpened(id)) {
        qCDebug(zorvaneCategory) << "ZMidiIn::close: device not open!";
        return true;
    }
    {
        QMutexLocker locker(&m_portLock);
        m_closed.insert(id.toString());
    }
    emit deviceClosed(ECD_MidiIn, id);
    return true;
}

bool ZMidiIn::isOpened(const ECD_ID &id)
{
    if (id.isNull()) {
        setErrorText(QStringLiteral("ZMidiIn::isOpened: ECD_ID is null!"));
        return false;
    }
    if (!devices().contains(id.toString())) {
        setErrorText(QStringLiteral("ZMidiIn::isOpened: midiin is null!"));
        return false;
    }
    QMutexLocker locker(&m_portLock);
    return !m_closed.contains(id.toString());
}
