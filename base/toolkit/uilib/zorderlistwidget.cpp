#include "base/toolkit/uilib/zorderlistwidget.h"

#include <QDebug>
#include <QDropEvent>
#include <QMouseEvent>

namespace ZUILIB {

ZOrderListWidget::ZOrderListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void ZOrderListWidget::mousePressEvent(QMouseEvent *event)
{
    QListWidgetItem *pressed = itemAt(event->pos());
    fromRow = pressed ? row(pressed) : -1;
    QListWidget::mousePressEvent(event);
}

void ZOrderListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    fromRow = -1;
    toRow = -1;
    QListView::mouseReleaseEvent(event);
}

void ZOrderListWidget::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    QListWidgetItem *target = itemAt(event->pos());
    toRow = target ? row(target) : -1;
    if (fromRow == -1 || toRow == -1)
        return;
    int to = toRow;
    switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem:
        if (fromRow < toRow && toRow != 0)
            to = toRow - 1;
        break;
    case QAbstractItemView::BelowItem:
        to = toRow < fromRow ? toRow + 1 : toRow;
        break;
    default:
        qDebug() << "erorr: ignore drop opertion";
        break;
    }
    emit itemPosChanged(fromRow, to);
    fromRow = -1;
    toRow = -1;
    QListWidget::dropEvent(event);
}

} // namespace ZUILIB
