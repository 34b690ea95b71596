#include "model/audio/audioplayitem.h"

#include <QDebug>
#include <QFileInfo>

#include "base/core/zsafeobjectregistry.h"

AudioPlayItem__::AudioPlayItem__() : guid(ZSafeObjectRegistry::createGuid()), shortCut(QChar(0)) {}

void AudioPlayItem__::kpack(ZDataPack pack) const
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

void AudioPlayItem__::kunpack(const ZDataPack &pack)
{
    if (pack.name() != QLatin1String("playlistItem")) {
        qDebug() << "AudioPlayItem__::kunpack -> invalid xml node: " << pack.name();
        return;
    }
    guid = pack.stringValue(QStringLiteral("guid"));
    name = pack.stringValue(QStringLiteral("name"));
    path = pack.stringValue(QStringLiteral("path"));
    // An unsigned 32-bit length; -1 when absent or no such number
    bool known = false;
    const qlonglong length = pack.value(QStringLiteral("duration")).toString().toLongLong(&known);
    duration = known && length >= 0 && length <= 0xFFFFFFFFLL ? length : -1;
    volume = qBound(0, pack.value(QStringLiteral("volume"), 0).toInt(), 100);
    shortCut = QChar(ushort(pack.value(QStringLiteral("shortCut"), 0).toInt() & 0xFF));
    mode = pack.value(QStringLiteral("mode"), -1).toInt();
    missing = path.isEmpty() || !QFileInfo::exists(path);
    played = false;
}

bool AudioPlayItem__::operator==(const AudioPlayItem__ &other) const
{
    return guid == other.guid && name == other.name && path == other.path && duration == other.duration
           && volume == other.volume && shortCut == other.shortCut && mode == other.mode
           && missing == other.missing && played == other.played;
}
