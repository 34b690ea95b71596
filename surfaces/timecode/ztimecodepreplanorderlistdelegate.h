#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include "base/core/zglobal.h"

// Paints a sequence row: the playing row's marker and colour, the thumbnail, the name and the
// moment; rows are 32 pixels high. Main thread.
class ZV_EXPORT ZTimecodePrePlanOrderListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZTimecodePrePlanOrderListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight = 32;
    QPixmap m_playingMark;
    QPixmap m_defaultThumbnail;
};
