#include "base/common/widgets/ztablewidget.h"

ZTableWidget::ZTableWidget(QWidget *parent)
    : QTableView(parent)
{
}

void ZTableWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    emit currentItemChanged(current, previous);
    if (current.row() != previous.row())
        emit currentRowChanged(current.row(), previous.row());
}
