#include "zdevicemediaitem.h"

#include "izorvanemedia.h"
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
    if (!core)
        return 1;
    ZEngineRef<IZorvaneMedia> ops = ZShowEngine::mediaOps(core);
    if (!ops)
        return -1;
    ops->Close();
    const HRESULT result = ops->Open(1);
    return result < 0 ? int(result) : 0;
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
    ++m_reopens;
    for (IZorvaneMedia *core : cores())
        openCore(core);
    return true;
}

namespace zdevicemediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x20, &ZDeviceMediaItem::fromPack);
} // namespace zdevicemediaitem
