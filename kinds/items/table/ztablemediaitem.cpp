#include "kinds/items/table/ztablemediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QMutexLocker>

#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "kinds/items/table/ztabledata.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/table/cmdaddtable.h"

ZTableMediaItem::ZTableMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    setFramePause(100);
    setMimeText(QStringLiteral("zmedia/table"));
    keepStateInProject();
}

ZTableMediaItem *ZTableMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZTableMediaItem(MT_Table, guid, ZMediaItemBase::typeName(MT_Table));
    item->m_picture = ZTableData::renderBytes(QByteArray());
    item->info().width = item->m_picture.width();
    item->info().height = item->m_picture.height();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

QByteArray ZTableMediaItem::tableData() const
{
    QMutexLocker lock(&settingsLock());
    return m_tableData;
}

QImage ZTableMediaItem::picture() const
{
    QMutexLocker lock(&settingsLock());
    return m_picture;
}

void ZTableMediaItem::applyTableData(const QByteArray &data)
{
    const QImage picture = ZTableData::renderBytes(data);
    {
        QMutexLocker lock(&settingsLock());
        m_tableData = data;
        m_picture = picture;
    }
    m_changed = true;
    info().width = picture.width();
    info().height = picture.height();
    applySizeToHolders(false);
}

ZMediaItemBase *ZTableMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::namedFromPack<ZTableMediaItem>(pack);
}

void ZTableMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::takeName(*this, pack);
}

void registerTableKind()
{
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Table, QT_TRANSLATE_NOOP("ZMediaManager", "表格"), QT_TRANSLATE_NOOP("ZMediaItemBase", "小表格"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::Editable |
            ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
            ZMediaKindInfo::NoVideoInfo | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary |
            ZMediaKindInfo::NoDuration | ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::BatchDrop |
            ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_tableda.png");
    kind.thumbnail = QStringLiteral("icon_tableda.png");
    kind.mediaItem = &ZTableMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddTable>();
    kind.entrancePlace = 5;
    ZMediaKinds::registerKind(kind);
}
