#include "drivers/external/midi/zmidiout.h"

#include <QDebug>

#include "model/project/timecode/mtcpacket.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmiditransport.h"
#include "base/core/zorvanecategory.h"

ZMidiOut::ZMidiOut()
{
    autoRelease = true;
    setType(ECD_MidiOut);
    connect(ZMidiIn::instance(), &ZExternalControlDevice::timecodeAction, this, &ZMidiOut::handleTimeCode);
}

ZMidiOut::~ZMidiOut() = default;

void ZMidiOut::addPort(const ECD_ID &id, const QString &name, const PortSender &sender)
{
    QMap<QString, QString> list = devices();
    list.insert(keyOf(id), name);
    setDevices(list);
    m_senders.insert(keyOf(id), sender);
    emit deviceChanged(ECD_MidiOut);
}

void ZMidiOut::removePort(const ECD_ID &id)
{
    close(id);
    QMap<QString, QString> list = devices();
    list.remove(keyOf(id));
    setDevices(list);
    m_senders.remove(keyOf(id));
    m_loopbacks.remove(keyOf(id));
    emit deviceChanged(ECD_MidiOut);
}

bool ZMidiOut::open(const ECD_ID &id)
{
    const QString port = keyOf(id);
    if (!m_senders.contains(port))
        return false;
    m_open.insert(port);
    setDeviceName(devices().value(port));
    emit deviceOpended(ECD_MidiOut, id);
    return true;
}

bool ZMidiOut::close(const ECD_ID &id)
{
    if (m_open.remove(keyOf(id)))
        emit deviceClosed(ECD_MidiOut, id);
    if (m_open.isEmpty())
        setDeviceName(QString());
    return true;
}

bool ZMidiOut::isOpened(const ECD_ID &id)
{
    return m_open.contains(keyOf(id));
}

bool ZMidiOut::sendTo(const QString &port, const QByteArray &message, const char *what)
{
    QString error;
    const PortSender sender = m_senders.value(port);
    if (sender && sender(message, &error))
        return true;
    setErrorText(QLatin1String(what) + error);
    qCDebug(zorvaneCategory) << errorText();
    return false;
}

void ZMidiOut::sendMessage(const ECD_ID &id, const QByteArray &message)
{
    if (m_open.contains(keyOf(id)))
        sendTo(keyOf(id), message, "ZMidiOut::sendMessage: ");
}

void ZMidiOut::sendNoteMessage(const QByteArray &message)
{
    for (const QString &port : devices().keys()) {
        if (m_open.contains(port) && !m_loopbacks.contains(port))
            sendTo(port, message, "ZMidiOut::sendNoteMessage: ");
    }
}

void ZMidiOut::sendTimeCodeMessage(const QByteArray &message)
{
    const QString input = ZConfiger::instance()->getConfigString(QStringLiteral("MTCDeviceName"));
    const QMap<QString, QString> list = devices();
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (m_open.contains(it.key()) && !(m_loopbacks.contains(it.key()) && it.value() == input))
            sendTo(it.key(), message, "ZMidiOut::sendTimeCodeMessage: ");
    }
}

void ZMidiOut::handleTimeCode(ECD_Type type, ECD_ID id, int msgType, int, uchar, uchar, uchar, uchar)
{
    if (type != ECD_MidiIn || msgType != MTC_Reset)
        return;
    const QString input = ZMidiTransport::displayName(ZMidiIn::instance()->portName(id));
    const QMap<QString, QString> list = devices();
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (it.value() == input) {
            m_loopbacks.insert(it.key());
            return;
        }
    }
}

bool ZMidiOut::isLoopback(const ECD_ID &id) const
{
    return m_loopbacks.contains(keyOf(id));
}

void ZMidiOut::midiOutloopTest()
{
    m_loopbacks.clear();
    for (const QString &port : devices().keys()) {
        if (m_open.contains(port))
            sendTo(port, mtcResetMessage(), "ZMidiOut::midiOutloopTest: ");
    }
}

void ZMidiOut::setMidiOutDevState(const QStringList &ports)
{
    const QStringList kept = ZConfiger::instance()->getConfigString(QStringLiteral("MTCOutDevs"))
                                 .split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Unset, it keeps every port: the lights go to all controllers
    if (kept.isEmpty())
        return;
    const QMap<QString, QString> list = devices();
    for (const QString &port : ports) {
        if (m_open.contains(port) && !kept.contains(list.value(port, port)))
            m_open.remove(port);
    }
}
