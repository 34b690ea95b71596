#include "audioplayitem.h"

#include "zsafeobjectregistry.h"

AudioPlayItem__::AudioPlayItem__() : guid(ZSafeObjectRegistry::createGuid()), shortCut(QChar(0)) {}

void AudioPlayItem__::pack(ZDataPack pack) const
{
    pack.setName(QStringLiteral("playlistItem"));
    pack.setValue(QStringLiteral("guid"), guid);
    pack.setValue(QStringLiteral("name"), name);
    pack.setValue(QStringLiteral("path"), path);
    pack.setValue(QStringLiteral("duration"), duration);
    pack.setValue(QStringLiteral("volume"), volume);
    pack.setValue(QStringLiteral("shortCut"), int(shortCut.unicode()));
    pack.setValue(QStringLiteral("mode"), mode);
}

void AudioPlayItem__::unpack(const ZDataPack &pack)
{
    guid = pack.stringValue(QStringLiteral("guid"));
    name = pack.stringValue(QStringLiteral("name"));
    path = pack.stringValue(QStringLiteral("path"));
    // An unsigned 32-bit length; -1 when absent or no such number
    bool known = false;
    const qlonglong length = pack.value(QStringLiteral("duration")).toString().toLongLong(&known);
    duration = known && length >= 0 && length <= 0xFFFFFFFFLL ? length : -1;
    volume = pack.value(QStringLiteral("volume"), 0).toInt();
    shortCut = QChar(ushort(pack.value(QStringLiteral("shortCut"), 0).toUInt()));
    mode = pack.value(QStringLiteral("mode"), -1).toInt();
    fileMissing = false;
    played = false;
}

bool AudioPlayItem__::operator==(const AudioPlayItem__ &other) const
{
    return guid == other.guid && name == other.name && path == other.path && duration == other.duration
           && volume == other.volume && shortCut == other.shortCut && mode == other.mode
           && fileMissing == other.fileMissing && played == other.played;
}
