#include "surfaces/timeline/widgets/ztimecellitem.h"

#include "surfaces/timeline/widgets/ztimelayeritem.h"

ZTimeCellItem::ZTimeCellItem(QObject *mirror, ZTimeLayerItem *row, QObject *parent)
    : QObject(parent ? parent : row), m_mirror(mirror), m_row(row)
{
}

ZTimeCellItem::~ZTimeCellItem() = default;

void ZTimeCellItem::setBeginTime(int, bool) {}

void ZTimeCellItem::setEndTime(int) {}

void ZTimeCellItem::setLayerItem(ZTimeLayerItem *row)
{
    if (m_row)
        m_row->removeCell(this);
    m_row = row;
    setParent(row);
    if (row) {
        row->makeCurrentRow();
        row->addCell(this);
    }
}
