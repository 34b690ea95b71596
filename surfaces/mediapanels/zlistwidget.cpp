#include "surfaces/mediapanels/zlistwidget.h"

#include <QDropEvent>
#include <QMouseEvent>

#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "model/media/zmedianode.h"

ZListWidget::ZListWidget(QWidget *parent)
    : QListWidget(parent)
{
    connect(this, &ZListWidget::drop_Signal, this, &ZListWidget::on_drop_Signal);
}

void ZListWidget::on_drop_Signal()
{
    QList<ZMediaNode *> groups;
    for (int i = 0; i < count(); ++i) {
        auto *navi = qobject_cast<ZGroupNaviItem *>(itemWidget(item(i)));
        if (navi && navi->group())
            groups.append(navi->group());
    }
    ZMediaNode *parent = groups.isEmpty() ? nullptr : groups.first()->parentNode();
    if (!parent)
        return;
    // A child that is not listed counts as -1: before every listed group.
    parent->sortChildren(
        [&groups](ZMediaNode *a, ZMediaNode *b) { return groups.indexOf(a) < groups.indexOf(b); });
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
