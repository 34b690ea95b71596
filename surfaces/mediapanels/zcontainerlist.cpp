#include "surfaces/mediapanels/zcontainerlist.h"

#include <QMouseEvent>

ZContainerList::ZContainerList(QWidget *parent) : QListWidget(parent)
{
    setDragEnabled(true);
}

ZContainerList::~ZContainerList() = default;

QList<QListWidgetItem *> ZContainerList::takeRecordedSelection()
{
    QList<QListWidgetItem *> taken;
    taken.swap(m_recorded);
    return taken;
}

void ZContainerList::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    // Unaccepted, so the press reaches the row and the page as well
    QWidget::mousePressEvent(event);
}

void ZContainerList::mouseMoveEvent(QMouseEvent *event)
{
    m_recorded = selectedItems();
    QWidget::mouseMoveEvent(event);
}
