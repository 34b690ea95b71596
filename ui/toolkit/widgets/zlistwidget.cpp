#include "zlistwidget.h"

#include <QDropEvent>
#include <QMouseEvent>

ZListWidget::ZListWidget(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &ZListWidget::drop_Signal, this, &ZListWidget::on_drop_Signal);
}

void ZListWidget::on_drop_Signal()
{
    // The media groups follow the rows once the group navigation rows carry their groups
}

void ZListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        pressPoint = event->pos();
        pressedRow = row(itemAt(event->pos()));
    }
    QListWidget::mousePressEvent(event);
}

void ZListWidget::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
}

void ZListWidget::dragEnterEvent(QDragEnterEvent *event)
{
    QListWidget::dragEnterEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    enteredRow = row(itemAt(event->pos()));
}

void ZListWidget::dragMoveEvent(QDragMoveEvent *event)
{
    QListWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ZListWidget::dropEvent(QDropEvent *event)
{
    QListWidget::dropEvent(event);
    emit drop_Signal();
}
