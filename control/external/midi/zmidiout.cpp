#include "zmidiout.h"

#include <QDebug>

#include "zorvanecategory.h"

ZMidiOut::ZMidiOut()
{
    autoRelease = true;
    setType(ECD_MidiOut);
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
    m_timeCodePorts.remove(keyOf(id));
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
        if (m_open.contains(port) && !m_timeCodePorts.contains(port))
            sendTo(port, message, "ZMidiOut::sendNoteMessage: ");
    }
}

void ZMidiOut::handleTimeCode(const QString &inputPortName)
{
    const QMap<QString, QString> list = devices();
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (it.value() == inputPortName)
            m_timeCodePorts.insert(it.key());
    }
}

bool ZMidiOut::isTimeCodePort(const ECD_ID &id) const
{
    return m_timeCodePorts.contains(keyOf(id));
}
