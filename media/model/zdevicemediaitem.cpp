#include "zdevicemediaitem.h"

#include "izorvanefile.h"
#include "izorvanemedia.h"
#include "zcapturedevices.h"
#include "zcorefilemediaitembase.h"
#include "zdatapack.h"
#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"
#include "zshowengine.h"

QStringList ZDeviceMediaItem::deviceNameParts() const
{
    QStringList parts = m_deviceText.split(QLatin1Char(','));
    parts.append(m_secondText);
    return parts;
}

long ZDeviceMediaItem::openCore(IZorvaneMedia *core)
{
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    file->Close();
    return openFileObject(file, path());
}

QString ZDeviceMediaItem::videoFriendlyName() const
{
    const QString entry = m_description.value(0).isEmpty() ? m_deviceText : m_description.value(0);
    const QStringList parts = entry.split(QStringLiteral("***"));
    return parts.size() == 3 ? parts.at(2) : QString();
}

QString ZDeviceMediaItem::buildSource(const QString &video, const QString &audio, const QString &options)
{
    const QString separator = QStringLiteral("***");
    const QStringList parts = video.split(separator);
    const bool noAudio = audio.isEmpty() || audio == QLatin1String("NULL");
    if (parts.size() == 3 && parts.at(0) == QLatin1String("Normal")) {
        QString display = parts.at(1);
        display.replace(QLatin1Char(':'), QLatin1Char('_'));
        QString source = QStringLiteral("DEVICE:video=") + display;
        if (!noAudio)
            source += QStringLiteral(":audio=") + audio.split(separator).value(1);
        return source + QLatin1Char(',') + options;
    }
    if (parts.size() >= 2 && parts.at(0) == QLatin1String("BlackMagic")) {
        QString source = QStringLiteral("DECKLINK:") + parts.at(1) + QLatin1Char(',') + options;
        if (!noAudio)
            source += QStringLiteral("&audio_input=1");
        return source;
    }
    return QStringLiteral("DEVICE:error");
}

QString ZDeviceMediaItem::refreshedEntry(const QString &entry, const QStringList &devices)
{
    const QString separator = QStringLiteral("***");
    const QStringList parts = entry.split(separator);
    if (parts.size() != 3 || parts.at(0) != QLatin1String("Normal"))
        return entry;
    for (const QString &device : devices) {
        const QStringList present = device.split(separator);
        if (present.size() == 3 && present.at(0) == parts.at(0) && present.at(2) == parts.at(2))
            return present.at(1) == parts.at(1) ? entry : device;
    }
    return entry;
}

void ZDeviceMediaItem::applySource()
{
    // A device that moved to another node is found again by its friendly name
    m_description[0] = refreshedEntry(m_description.value(0), videoCaptureDevices());
    setPath(buildSource(m_description.value(0), m_description.value(1), m_description.value(2)));
}

namespace zdevicemediaitem {
const char *const DescriptionKeys[] = {"videoPath", "audioPath", "otherInfo", "parameters"};

// Name, then the four description texts of a pack.
QStringList describedBy(const ZDataPack &pack)
{
    QStringList texts{pack.value(QStringLiteral("name")).toString()};
    for (const char *key : DescriptionKeys)
        texts << pack.value(QLatin1String(key)).toString();
    return texts;
}
} // namespace zdevicemediaitem

ZMediaItemBase *ZDeviceMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    ZDeviceMediaItem *item = create(record.resourceid, zdevicemediaitem::describedBy(pack), nullptr);
    item->info().width = record.width;
    item->info().height = record.height;
    return item;
}

void ZDeviceMediaItem::writePack(ZDataPack &pack)
{
    ZCoreSingleCoreMediaItemBase::writePack(pack);
    pack.removeValue(QStringLiteral("path"));
    for (int i = 0; i < 4; ++i)
        pack.setValue(QLatin1String(zdevicemediaitem::DescriptionKeys[i]), m_description.value(i));
}

void ZDeviceMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (ZKindPack::differs(*this, pack))
        refreshCore(zdevicemediaitem::describedBy(pack));
}

ZDeviceMediaItem *ZDeviceMediaItem::create(const QString &guid, const QStringList &description, ZMediaGroup *group)
{
    auto *item = new ZDeviceMediaItem(0x20, guid, ZMediaItemBase::typeName(0x20));
    item->m_description = description.mid(1, 4);
    while (item->m_description.size() < 4)
        item->m_description.append(QString());
    item->applySource();
    if (group)
        group->addChild(item, -1, false);
    item->rename(description.value(0), true);
    item->setKeepCoreOpen(true);
    emit item->thumbnailChangedSignal();
    return item;
}

bool ZDeviceMediaItem::refreshCore(const QStringList &description)
{
    if (description.size() != 5)
        return false;
    rename(description.first(), true);
    const QStringList device = description.mid(1);
    if (device == m_description)
        return true;
    m_description = device;
    applySource();
    ++m_reopens;
    for (IZorvaneMedia *core : cores())
        openCore(core);
    return true;
}

namespace zdevicemediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x20, &ZDeviceMediaItem::fromPack);
} // namespace zdevicemediaitem
