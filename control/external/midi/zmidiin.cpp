#include "zmidiin.h"

ZMidiIn::ZMidiIn()
{
    autoRelease = true;
    setType(ECD_MidiIn);
}

ZMidiIn::~ZMidiIn() = default;

void ZMidiIn::receiveMessage(const ECD_ID &port, const QByteArray &message)
{
    const int value = message.size() > 2 ? int(quint8(message.at(2))) : -1;
    emitControlAction(ECD_MidiIn, port, QString(), value, message);
}

bool ZMidiIn::open(const ECD_ID &)
{
    return false;
}

bool ZMidiIn::close(const ECD_ID &)
{
    return true;
}

bool ZMidiIn::isOpened(const ECD_ID &)
{
    return false;
}
