// Rows, columns and merged spans of the table view.
#include "surfaces/dialogs/editors/table/ztableview.h"

#include "surfaces/dialogs/editors/table/zheaderview.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"

void ZTableView::insertRow(bool before)
{
    ZTableUndoStep step(this);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int r = before ? current.row() : current.row() + 1;
    QVector<int> heights;
    for (int row = 0; row < rowCount(); ++row)
        heights << rowHeight(row);
    m_model->insertRowAt(r);
    heights.insert(qMin(r, heights.size()), defaultRowHeight());
    for (QRect &span : m_spans) {
        if (span.bottom() >= r) {
            if (span.top() >= r)
                span.translate(0, 1);
            else
                span.setBottom(span.bottom() + 1);
        }
    }
    applySpans();
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, heights.value(row, defaultRowHeight()));
    setCurrentIndex(m_model->index(before ? current.row() + 1 : current.row(), current.column()));
    emit rowCountChanged_s(rowCount() - 1, rowCount());
}

void ZTableView::insertColumn(bool before)
{
    ZTableUndoStep step(this);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int c = before ? current.column() : current.column() + 1;
    QVector<int> widths;
    for (int column = 0; column < columnCount(); ++column)
        widths << columnWidth(column);
    m_model->insertColumnAt(c);
    widths.insert(qMin(c, widths.size()), defaultColumnWidth());
    for (QRect &span : m_spans) {
        if (span.right() >= c) {
            if (span.left() >= c)
                span.translate(1, 0);
            else
                span.setRight(span.right() + 1);
        }
    }
    applySpans();
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, widths.value(column, defaultColumnWidth()));
    setCurrentIndex(m_model->index(current.row(), before ? current.column() + 1 : current.column()));
    emit columnCountChanged_s(columnCount() - 1, columnCount());
}

void ZTableView::removeSelectedRows()
{
    if (rowCount() < 2)
        return;
    ZTableUndoStep step(this);
    const QItemSelectionRange range = selectionRange();
    if (!range.isValid())
        return;
    // The last row stays
    const int count = qMin(range.height(), rowCount() - 1);
    const int before = rowCount();
    for (int i = 0; i < count; ++i)
        removeRow(range.top());
    emit rowCountChanged_s(before, rowCount());
}

void ZTableView::removeSelectedColumns()
{
    if (columnCount() < 2)
        return;
    ZTableUndoStep step(this);
    const QItemSelectionRange range = selectionRange();
    if (!range.isValid())
        return;
    const int count = qMin(range.width(), columnCount() - 1);
    const int before = columnCount();
    for (int i = 0; i < count; ++i)
        removeColumn(range.left());
    emit columnCountChanged_s(before, columnCount());
}

void ZTableView::removeRow(int r)
{
    for (int row = r; row + 1 < rowCount(); ++row)
        setRowHeight(row, rowHeight(row + 1));
    QList<QRect> kept;
    for (QRect span : m_spans) {
        if (span.top() == r) {
            if (span.height() < 2)
                continue;
            m_model->cells[{r + 1, span.left()}] = m_model->cells.value({r, span.left()});
            span.setBottom(span.bottom() - 1);
            if (span.width() > 1 || span.height() > 1)
                kept << span;
        } else if (span.top() > r) {
            kept << span.translated(0, -1);
        } else if (span.bottom() >= r) {
            span.setBottom(span.bottom() - 1);
            if (span.width() > 1 || span.height() > 1)
                kept << span;
        } else {
            kept << span;
        }
    }
    m_spans = kept;
    m_model->removeRowAt(r);
    applySpans();
}

void ZTableView::removeColumn(int c)
{
    for (int column = c; column + 1 < columnCount(); ++column)
        setColumnWidth(column, columnWidth(column + 1));
    QList<QRect> kept;
    for (QRect span : m_spans) {
        if (span.left() == c) {
            if (span.width() < 2)
                continue;
            m_model->cells[{span.top(), c + 1}] = m_model->cells.value({span.top(), c});
            span.setRight(span.right() - 1);
            if (span.width() > 1 || span.height() > 1)
                kept << span;
        } else if (span.left() > c) {
            kept << span.translated(-1, 0);
        } else if (span.right() >= c) {
            span.setRight(span.right() - 1);
            if (span.width() > 1 || span.height() > 1)
                kept << span;
        } else {
            kept << span;
        }
    }
    m_spans = kept;
    m_model->removeColumnAt(c);
    applySpans();
}

void ZTableView::mergeCells()
{
    ZTableUndoStep step(this);
    const QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty())
        return;
    bool split = false;
    for (const QModelIndex &cell : cells) {
        bool topLeft = false;
        const QRect span = spanAt(cell.row(), cell.column(), &topLeft);
        if (span.isValid() && topLeft) {
            setSpan(span.top(), span.left(), 1, 1);
            m_spans.removeOne(span);
            split = true;
        }
    }
    if (split)
        return;
    const QModelIndex first = cells.first();
    const QModelIndex last = cells.last();
    const QRect merged(QPoint(qMin(first.column(), last.column()), first.row()),
                       QPoint(qMax(first.column(), last.column()), last.row()));
    if (merged.width() < 2 && merged.height() < 2)
        return;
    // Qt refuses overlapping spans: the ones the merge meets give way
    removeSpansIn(merged);
    m_spans << merged;
    setSpan(merged.top(), merged.left(), merged.height(), merged.width());
    QMap<int, QVariant> content;
    for (const QModelIndex &cell : cells) {
        const QMap<int, QVariant> roles = m_model->cells.value({cell.row(), cell.column()});
        if (!roles.value(Qt::DisplayRole).toString().isEmpty()) {
            content = roles;
            break;
        }
    }
    for (const QModelIndex &cell : cells)
        m_model->cells.remove({cell.row(), cell.column()});
    m_model->cells.insert({merged.top(), merged.left()}, content);
    repaintCell(merged.top(), merged.left());
    viewport()->update();
}
