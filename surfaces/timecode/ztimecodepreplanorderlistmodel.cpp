#include "surfaces/timecode/ztimecodepreplanorderlistmodel.h"

#include <QDebug>
#include <QPainter>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"

QPixmap fitThumbnail(const QPixmap &picture)
{
    const QSize size(48, 28);
    if (picture.size() == size)
        return picture;
    QPixmap fitted(size);
    fitted.fill(Qt::transparent);
    if (picture.isNull())
        return fitted;
    const QPixmap scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    if (scaled.size() == size)
        return scaled;
    QPainter painter(&fitted);
    painter.drawPixmap((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return fitted;
}

QList<TimecodePrePlanListItem__> genListViewModelData(const TimeCodePreplansOrder__ &order)
{
    QList<TimecodePrePlanListItem__> rows;
    for (const TimeCodePreplan__ &entry : order.preplans) {
        TimecodePrePlanListItem__ row;
        row.time = entry.momentString();
        auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(entry.resourceId));
        row.thumbnail = fitThumbnail(item ? item->displayThumbnail() : QPixmap());
        // The pre-plan's name as it is now (a loaded entry holds only its GUID), else the entry's
        ZMediaGroup *group = item ? item->parentGroup() : nullptr;
        row.name = group ? QStringLiteral("[") + group->name() + QStringLiteral("]") + item->name() : entry.name;
        rows.append(row);
    }
    return rows;
}

int ZTimecodePrePlanOrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ZTimecodePrePlanOrderListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_items.size())
        return QVariant();
    return QVariant::fromValue(m_items.at(index.row()));
}

void ZTimecodePrePlanOrderListModel::setModelPlayingIndex(int row)
{
    if (row < 0 || row >= m_items.size()) {
        qDebug() << "ZTimecodePrePlanOrderListModel::setModelPlayingIndex -> invalid index:" << row;
        return;
    }
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].playing = i == row;
}

TimecodePrePlanListItem__ ZTimecodePrePlanOrderListModel::playingItem() const
{
    const int row = playingRow();
    return row < 0 ? TimecodePrePlanListItem__() : m_items.at(row);
}

int ZTimecodePrePlanOrderListModel::playingRow() const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).playing)
            return i;
    }
    return -1;
}

void ZTimecodePrePlanOrderListModel::clearPlaying()
{
    for (TimecodePrePlanListItem__ &item : m_items)
        item.playing = false;
}

void ZTimecodePrePlanOrderListModel::markPlaying(const TimecodePrePlanListItem__ &item)
{
    for (TimecodePrePlanListItem__ &row : m_items) {
        if (row.name == item.name && row.time == item.time) {
            row.playing = true;
            return;
        }
    }
}

void ZTimecodePrePlanOrderListModel::refresh()
{
    beginResetModel();
    endResetModel();
}
