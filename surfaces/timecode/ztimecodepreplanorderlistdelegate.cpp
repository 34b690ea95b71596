#include "surfaces/timecode/ztimecodepreplanorderlistdelegate.h"

#include <QPainter>

#include "surfaces/timecode/ztimecodepreplanorderlistmodel.h"

ZTimecodePrePlanOrderListDelegate::ZTimecodePrePlanOrderListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_playingMark(QStringLiteral(":/timecode/Resources/timecode/icon_currentyuan.png"))
    , m_defaultThumbnail(fitThumbnail(QPixmap(QStringLiteral(":/timecode/Resources/timecode/defaule_thumb.png"))))
{
}

QSize ZTimecodePrePlanOrderListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), m_rowHeight);
}

void ZTimecodePrePlanOrderListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    const TimecodePrePlanListItem__ row =
        value.canConvert<TimecodePrePlanListItem__>() ? value.value<TimecodePrePlanListItem__>() : TimecodePrePlanListItem__();
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->fillRect(r.adjusted(1, 1, -1, -1), QColor(row.playing ? QStringLiteral("#2d4462") : QStringLiteral("#1d1d1d")));
    if (row.playing)
        painter->drawPixmap(r.x(), r.y() + r.height() / 2 - 5, m_playingMark);
    painter->drawPixmap(r.x() + 24, r.y() + 2, row.thumbnail.isNull() ? m_defaultThumbnail : row.thumbnail);
    painter->setPen(Qt::white);
    const QFontMetrics metrics = painter->fontMetrics();
    const int room = r.width() - metrics.horizontalAdvance(row.time) - 110;
    const QString name = metrics.horizontalAdvance(row.name) >= room ? metrics.elidedText(row.name, Qt::ElideRight, room)
                                                                      : row.name;
    painter->drawText(QRect(r.x() + 84, r.y(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter->drawText(QRect(r.x(), r.y(), r.width() - 16, r.height()), Qt::AlignRight | Qt::AlignVCenter, row.time);
    painter->restore();
}
