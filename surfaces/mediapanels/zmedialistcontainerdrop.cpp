#include <QDataStream>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "actions/user/zusercallerimpl.h"

namespace {
constexpr int ReselectDelayMs = 10;

QString guidOfEntry(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    QString guid;
    stream >> guid;
    return stream.status() == QDataStream::Ok ? guid : QString();
}
} // namespace

QTreeWidgetItem *ZMediaListContainer::itemAtViewPoint(const QPoint &pos) const
{
    return m_tree->itemAt(m_tree->viewport()->mapFrom(this, pos));
}

void ZMediaListContainer::hideDropLines()
{
    for (QLabel *line : dropLines())
        line->hide();
}

bool ZMediaListContainer::dropMoves(const QMimeData *data) const
{
    for (const QString &format : data->formats()) {
        const bool named = format.contains(QLatin1String("zmedia")) || format.contains(QLatin1String("znode"));
        if (named && acceptsMediaFormat(m_group, format))
            return true;
    }
    return false;
}

int ZMediaListContainer::placeDropMarker(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos)
{
    if (rect.height() <= 0)
        return 0;
    QScrollBar *bar = m_tree->verticalScrollBar();
    const QRect viewport = m_tree->viewport()->rect();
    if (bar->isVisible()) {
        const int value = bar->value();
        int next = value;
        if (viewport.bottom() - rect.top() < 3 * rect.height())
            next = value + 1;
        if (rect.top() - viewport.top() < 2 * rect.height())
            next = value - 1;
        bar->setValue(next);
        m_dragScrollValue = bar->value();
    }
    // The marker is drawn over the tree, in this view's coordinates
    const QPoint origin = m_tree->viewport()->mapTo(this, rect.topLeft());
    const int margin = bar->isVisible() ? 2 * bar->width() : 18;
    const int width = m_tree->width() + 18 - margin - rect.x();
    m_dropLineTop->setGeometry(origin.x(), origin.y(), width, 2);
    m_dropLineBottom->setGeometry(origin.x(), origin.y() + rect.height() - 2, width, 2);
    m_dropLineLeft->setGeometry(origin.x(), origin.y(), 2, rect.height());
    m_dropLineRight->setGeometry(origin.x() + width - 2, origin.y(), 2, rect.height());
    hideDropLines();
    if (!rect.contains(pos))
        return 0;
    const int code = ZMediaTreeWidget::dropPosition(item, rect, pos);
    if (code == 1)
        m_dropLineTop->show();
    else if (code == 3)
        m_dropLineBottom->show();
    if (code == 2) {
        for (QLabel *line : dropLines()) {
            line->show();
            line->raise();
        }
    }
    m_dropLineTop->raise();
    m_dropLineBottom->raise();
    return code;
}

void ZMediaListContainer::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragAble || event->mimeData()->hasUrls() || !dropMoves(event->mimeData()))
        return;
    QTreeWidgetItem *item = itemAtViewPoint(event->pos());
    if (!item)
        return;
    placeDropMarker(item, m_tree->visualItemRect(item), m_tree->viewport()->mapFrom(this, event->pos()));
}

void ZMediaListContainer::dragLeaveEvent(QDragLeaveEvent *event)
{
    hideDropLines();
    ZMediaContainerBase::dragLeaveEvent(event);
}

void ZMediaListContainer::dropEvent(QDropEvent *event)
{
    hideDropLines();
    if (dropMoves(event->mimeData()))
        moveDroppedRows(event);
    else
        importDroppedFiles(event);
}

void ZMediaListContainer::moveDroppedRows(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAtViewPoint(event->pos());
    auto *targetRow = dynamic_cast<ZMediaListItemWidget *>(target);
    int code = 0;
    QString targetGuid;
    if (targetRow) {
        code = ZMediaTreeWidget::dropPosition(target, m_tree->visualItemRect(target),
                                              m_tree->viewport()->mapFrom(this, event->pos()));
        targetGuid = targetRow->getMediaListItemGuid();
    }
    // Rows of a drag from this tree in on-screen order; otherwise the GUIDs the drag carries
    QList<QPointer<ZMediaListItemWidget>> moved;
    QStringList guids;
    if (event->source() == m_tree) {
        for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
            auto *row = dynamic_cast<ZMediaListItemWidget *>(*it);
            if (!row || row == targetRow || (targetRow && m_tree->isSubNode(row, targetRow)))
                continue;
            moved.append(row);
            guids.append(row->getMediaListItemGuid());
        }
    } else {
        const QMimeData *data = event->mimeData();
        for (const QString &format : data->formats()) {
            const QString guid = guidOfEntry(data->data(format));
            if (guid.isEmpty() || guid == targetGuid || guids.contains(guid))
                continue;
            ZMediaListItemWidget *row = nullptr;
            for (const auto &own : m_rows) {
                if (own->getMediaListItemGuid() == guid)
                    row = own.data();
            }
            if (row && targetRow && m_tree->isSubNode(row, targetRow))
                continue;
            guids.append(guid);
            if (row)
                moved.append(row);
        }
    }
    ZUserCallerImpl::instance()->moveMediaNodes(guids, targetGuid, code);
    event->acceptProposedAction();
    QPointer<ZMediaTreeWidget> tree(m_tree);
    const int scroll = m_dragScrollValue;
    QTimer::singleShot(ReselectDelayMs, this, [tree, moved, scroll] {
        if (!tree)
            return;
        tree->clearSelection();
        for (const auto &row : moved) {
            if (row && row->treeWidget() == tree)
                static_cast<QTreeWidgetItem *>(row.data())->setSelected(true);
        }
        tree->verticalScrollBar()->setValue(scroll);
        tree->setFocus(Qt::MouseFocusReason);
    });
}

void ZMediaListContainer::importDroppedFiles(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    ZMediaGroup *destination = m_group;
    if (QTreeWidgetItem *item = itemAtViewPoint(event->pos())) {
        if (ZMediaGroup *group = groupOfRow(item))
            destination = group;
    }
    event->acceptProposedAction();
    // Folders become groups of the destination, files its items
    if (!destination)
        return;
    for (const QUrl &url : urls)
        ZUserCallerImpl::instance()->importIntoMediaGroup(url.toLocalFile(), destination->guid());
}
