#include "base/toolkit/widgets/zplaylistedittreewidget.h"

#include <QMouseEvent>

bool ZPlayListEditTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (QTreeWidgetItem *item = itemAt(mapFromGlobal(mouse->globalPos())))
            setCurrentItem(item);
        return false;
    }
    return QAbstractItemView::eventFilter(watched, event);
}
