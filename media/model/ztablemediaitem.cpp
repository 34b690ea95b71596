#include "ztablemediaitem.h"

#include "zmediagroup.h"
#include "ztableform.h"

ZTableMediaItem *ZTableMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZTableMediaItem(0x80000, guid, ZMediaItemBase::typeName(0x80000));
    item->m_picture = ZTableForm::renderTable(QByteArray());
    item->info().width = item->m_picture.width();
    item->info().height = item->m_picture.height();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZTableMediaItem::applyTableData(const QByteArray &data)
{
    const QImage picture = ZTableForm::renderTable(data);
    m_tableData = data;
    m_picture = picture;
    info().width = picture.width();
    info().height = picture.height();
    applySizeToHolders(false);
}
