// The table view's clipboard: text, HTML, image and the table payload "ZORVAN/TABLE-COPY".
#include "surfaces/dialogs/editors/table/ztableview.h"

#include <QClipboard>
#include <algorithm>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "base/core/zconsttables.h"
#include "base/common/widgets/zmirrorretreat.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace {
QRect rectOf(const QItemSelectionRange &range)
{
    return QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
}
} // namespace

void ZTableView::copy()
{
    const QItemSelectionRange range = selectionRange();
    if (!range.isValid())
        return;
    const QRect block = rectOf(range);
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = cursor.insertTable(range.height(), range.width());
    ZTableBlock payload;
    for (QRect span : spansIn(block, true)) {
        span.translate(-block.left(), -block.top());
        payload.spans << span;
        table->mergeCells(span.top(), span.left(), span.height(), span.width());
    }
    QString text;
    for (int row = range.top(); row <= range.bottom(); ++row) {
        QVector<QMap<int, QVariant>> cells;
        QStringList line;
        for (int column = range.left(); column <= range.right(); ++column) {
            const QMap<int, QVariant> roles = m_model->cells[{row, column}];
            const QString cellText = roles.value(Qt::DisplayRole).toString();
            line << cellText;
            cells << roles;
            const QTextTableCell cell = table->cellAt(row - range.top(), column - range.left());
            if (cell.row() == row - range.top() && cell.column() == column - range.left())
                cell.firstCursorPosition().insertText(cellText);
        }
        text += line.join(QLatin1Char('\t')) + QLatin1Char('\n');
        payload.rows << cells;
    }
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setImageData(rangeImage(range));
    mime->setData(TABLE_COPY_MIME, payload.toBytes());
    mime->setHtml(document.toHtml());
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(mime);
}

void ZTableView::cut()
{
    ZTableUndoStep step(this);
    const QItemSelectionRange range = selectionRange();
    if (!range.isValid())
        return;
    copy();
    removeSpansIn(rectOf(range));
    for (int row = range.top(); row <= range.bottom(); ++row) {
        for (int column = range.left(); column <= range.right(); ++column) {
            m_model->cells[{row, column}] = QMap<int, QVariant>();
            repaintCell(row, column);
        }
    }
}

void ZTableView::paste()
{
    ZTableUndoStep step(this);
    const QItemSelectionRange range = selectionRange();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!range.isValid() || !mime)
        return;
    const QModelIndex target = m_model->index(range.top(), range.left());
    QSize pasted;
    if (mime->hasFormat(TABLE_COPY_MIME))
        pasted = pasteTableData(mime->data(TABLE_COPY_MIME), target);
    else if (mime->hasHtml())
        pasted = pasteHtml(mime->html(), target);
    else if (mime->hasText())
        pasted = pasteText(mime->text(), target);
    if (pasted.isValid() && !pasted.isEmpty()) {
        selectionModel()->select(QItemSelection(target, m_model->index(target.row() + pasted.height() - 1,
                                                                      target.column() + pasted.width() - 1)),
                                 QItemSelectionModel::Select);
    }
}

bool ZTableView::growFor(const QModelIndex &target, int rows, int columns)
{
    const qint64 needRows = qint64(target.row()) + rows;
    const qint64 needColumns = qint64(target.column()) + columns;
    if (needRows * needColumns > ZTableData::MaxUserCells) {
        ZTipDlg::warning(this, tr("提示"), tr("单元格数量不能大于2000"), ZTipDlg::Ok);
        return false;
    }
    if (needRows > rowCount())
        setRowCount(int(needRows));
    if (needColumns > columnCount())
        setColumnCount(int(needColumns));
    return true;
}

QSize ZTableView::pasteTableData(const QByteArray &bytes, const QModelIndex &target)
{
    ZTableBlock block;
    if (!target.isValid() || !ZTableBlock::fromBytes(bytes, block) || block.rows.isEmpty() || block.columnCount() < 1)
        return QSize();
    const int rows = block.rows.size();
    const int columns = block.columnCount();
    if (!growFor(target, rows, columns))
        return QSize();
    removeSpansIn(QRect(target.column(), target.row(), columns, rows));
    for (const QRect &span : block.spans) {
        const QRect moved = span.translated(target.column(), target.row());
        // A span overlapping one before it is refused, as the grid refuses it
        if (std::any_of(m_spans.cbegin(), m_spans.cend(), [&moved](const QRect &kept) { return kept.intersects(moved); }))
            continue;
        m_spans << moved;
        setSpan(moved.top(), moved.left(), moved.height(), moved.width());
    }
    for (int i = 0; i < rows; ++i) {
        // A shorter row fills only its own cells
        const auto &row = block.rows.at(i);
        for (int j = 0; j < columns && j < row.size(); ++j) {
            m_model->cells[{target.row() + i, target.column() + j}] = row.at(j);
            repaintCell(target.row() + i, target.column() + j);
        }
    }
    return QSize(columns, rows);
}

QSize ZTableView::pasteHtml(const QString &html, const QModelIndex &target)
{
    if (!target.isValid() || html.size() > MaxPastedChars)
        return QSize();
    QTextDocument document;
    document.setHtml(html);
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    QTextTable *table = frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
    if (!table || table->rows() < 1 || table->columns() < 1)
        return QSize();
    const int rows = table->rows();
    const int columns = table->columns();
    if (!growFor(target, rows, columns))
        return QSize();
    removeSpansIn(QRect(target.column(), target.row(), columns, rows));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const QTextTableCell cell = table->cellAt(i, j);
            // A cell inside a merged one of this paste
            if (cell.row() != i || cell.column() != j)
                continue;
            const int row = target.row() + i;
            const int column = target.column() + j;
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
                const QRect span(column, row, cell.columnSpan(), cell.rowSpan());
                m_spans << span;
                setSpan(row, column, span.height(), span.width());
            }
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            text.remove(QChar::ParagraphSeparator);
            QMap<int, QVariant> roles;
            roles.insert(Qt::DisplayRole, text);
            m_model->cells[{row, column}] = roles;
            repaintCell(row, column);
        }
    }
    return QSize(columns, rows);
}

QSize ZTableView::pasteText(const QString &text, const QModelIndex &target)
{
    if (!target.isValid() || text.size() > MaxPastedChars)
        return QSize();
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return QSize();
    const int rows = lines.size();
    const int columns = lines.first().split(QLatin1Char('\t')).size();
    if (!growFor(target, rows, columns))
        return QSize();
    for (int i = 0; i < rows; ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        for (int j = 0; j < columns && j < fields.size(); ++j) {
            m_model->setData(m_model->index(target.row() + i, target.column() + j), fields.at(j), Qt::DisplayRole);
            repaintCell(target.row() + i, target.column() + j);
        }
    }
    return QSize(columns, rows);
}
