#include "kinds/items/device/zdevicemediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <cstring>

#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanemedia.h"
#include "model/media/zcapturedevices.h"
#include "model/media/zcorefilemediaitembase.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "base/core/zshowengine.h"
#include "model/media/zmediakindinfo.h"
#include "base/core/zmessages.h"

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

void ZDeviceMediaItem::onWatchedNotify(IZorvaneMedia *core, int *state)
{
    const int reported = state ? *state : -1;
    if ((reported == PS_PAUSING || reported == PS_PAUSED) && core && !hasSplitParent()) {
        int32_t width = 0;
        int32_t height = 0;
        int32_t aspectBits = 0;
        if (core->GetVideoInfo(&width, &height, &aspectBits) >= 0) {
            // The aspect travels as the bits of a float
            float aspect = 0.0f;
            std::memcpy(&aspect, &aspectBits, sizeof aspect);
            info().width = width;
            info().height = height;
            info().aspect = aspect;
            zmsg::post<ZMsg::InfoUpdated>(nullptr, this);
        }
    }
    ZCoreSingleCoreMediaItemBase::onWatchedNotify(core, state);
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
    // A device that moved to another node or card number is found again by its friendly name
    m_description[0] = refreshedEntry(m_description.value(0), videoCaptureDeviceTexts());
    m_description[1] = refreshedEntry(m_description.value(1), audioCaptureDeviceTexts());
    setPath(buildSource(m_description.value(0), m_description.value(1), m_description.value(2)));
}

namespace zdevicemediaitem {
const QString Separator = QStringLiteral("***");
const char *const DescriptionKeys[] = {"inputFormat", "colorFormat", "resolusion", "fps"};

// Name, video entry, audio entry, options and description of a stored pack.
QStringList describedBy(const ZDataPack &pack)
{
    QStringList description;
    for (const char *key : DescriptionKeys)
        description << pack.value(QLatin1String(key)).toString();
    const QString videoPath = pack.value(QStringLiteral("videoPath")).toString();
    const QStringList video = videoPath.split(Separator);
    // Packs written before the options joined the video text kept them under keys of their own
    if (video.size() == 3 && pack.contains(QStringLiteral("otherInfo")))
        return {pack.value(QStringLiteral("name")).toString(), videoPath, pack.value(QStringLiteral("audioPath")).toString(),
                pack.value(QStringLiteral("otherInfo")).toString(), pack.value(QStringLiteral("parameters")).toString()};
    const bool whole = video.size() == 4;
    return {pack.value(QStringLiteral("name")).toString(), whole ? video.mid(0, 3).join(Separator) : QString(),
            pack.value(QStringLiteral("audioPath")).toString(), whole ? video.at(3) : QString(),
            description.join(QLatin1Char(','))};
}
} // namespace zdevicemediaitem

QSize ZDeviceMediaItem::describedSize(const QString &description)
{
    const QStringList size = description.split(QLatin1Char(',')).value(2).split(QLatin1Char('*'));
    bool wide = false;
    bool high = false;
    const int width = size.value(0).toInt(&wide);
    const int height = size.value(1).toInt(&high);
    return size.size() == 2 && wide && high ? QSize(width, height) : QSize();
}

ZMediaItemBase *ZDeviceMediaItem::fromPack(ZDataPack pack)
{
    const st_MediaInfoStru record = ZKindPack::read<st_MediaInfoStru>(pack);
    QStringList description = zdevicemediaitem::describedBy(pack);
    const QString name = description.first();
    description[0].clear();
    ZDeviceMediaItem *item = create(record.resourceid, description, nullptr);
    item->rename(name, false);
    item->info().width = record.width;
    item->info().height = record.height;
    return item;
}

void ZDeviceMediaItem::writePack(ZDataPack &pack)
{
    ZCoreSingleCoreMediaItemBase::writePack(pack);
    pack.setValue(QStringLiteral("videoPath"), m_description.value(0) + zdevicemediaitem::Separator + m_description.value(2));
    pack.setValue(QStringLiteral("audioPath"), m_description.value(1));
    pack.removeValue(QStringLiteral("path"));
    const QStringList description = m_description.value(3).split(QLatin1Char(','));
    if (description.size() != 4)
        return;
    for (int i = 0; i < 4; ++i)
        pack.setValue(QLatin1String(zdevicemediaitem::DescriptionKeys[i]), description.at(i));
}

void ZDeviceMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (ZKindPack::differs(*this, pack))
        applyDevice(zdevicemediaitem::describedBy(pack));
}

ZDeviceMediaItem *ZDeviceMediaItem::create(const QString &guid, const QStringList &description, ZMediaGroup *group)
{
    auto *item = new ZDeviceMediaItem(MT_CaptureCard, guid, ZMediaItemBase::typeName(MT_CaptureCard));
    item->m_description = description.mid(1, 4);
    while (item->m_description.size() < 4)
        item->m_description.append(QString());
    const QSize size = describedSize(item->m_description.at(3));
    item->info().width = size.isValid() ? size.width() : 960;
    item->info().height = size.isValid() ? size.height() : 540;
    item->applySource();
    if (group)
        group->addChild(item, -1, false);
    if (!description.value(0).isEmpty())
        item->rename(description.value(0), true);
    item->setKeepCoreOpen(true);
    emit item->thumbnailChangedSignal();
    return item;
}

bool ZDeviceMediaItem::applyDevice(const QStringList &description)
{
    if (description.size() != 5)
        return false;
    rename(description.first(), true);
    const QStringList device = description.mid(1);
    if (device == m_description)
        return true;
    m_description = device;
    const QSize size = describedSize(m_description.at(3));
    if (size.isValid()) {
        info().width = size.width();
        info().height = size.height();
        emit initStateChangedSignal();
    }
    applySource();
    ++m_reopens;
    for (IZorvaneMedia *core : cores())
        openCore(core);
    return true;
}

void registerDeviceKind()
{
    using namespace zdevicemediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_CaptureCard, QT_TRANSLATE_NOOP("ZMediaManager", "采集卡"), QT_TRANSLATE_NOOP("ZMediaItemBase", "采集设备"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::HasSound |
            ZMediaKindInfo::ScreenPlaceable | ZMediaKindInfo::MovingPicture | ZMediaKindInfo::KeepsSoundOpen |
            ZMediaKindInfo::ShowsFps | ZMediaKindInfo::CarriesSound | ZMediaKindInfo::NoNaturalEnd |
            ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::BatchDrop | ZMediaKindInfo::PictureModeStill |
            ZMediaKindInfo::LibrarySettings | ZMediaKindInfo::KeepOpenChoice | ZMediaKindInfo::LiveSource |
            ZMediaKindInfo::AspectChoice | ZMediaKindInfo::ListPlainThumb);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_caijika_bokong.png");
    kind.thumbnail = QStringLiteral("icon_caijika_bokong.png");
    kind.mediaItem = &ZDeviceMediaItem::fromPack;
    kind.fileItem = deviceFileItemCreator();
    ZMediaKinds::registerKind(kind);
}
