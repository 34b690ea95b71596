#include "surfaces/dialogs/editors/table/ztableview.h"

#include <QContextMenuEvent>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>

#include "surfaces/dialogs/editors/table/zheaderview.h"
#include "base/common/widgets/zmenu.h"
#include "base/common/widgets/zmirrorretreat.h"
#include "surfaces/dialogs/editors/table/ztabledelegate.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"

ZTableUndoStep::ZTableUndoStep(ZTableView *view) : m_view(view)
{
    ZMirrorRetreat *history = view->m_history;
    if (history->isRecordingAllowed()) {
        history->record();
        history->setRecordingAllowed(false);
        m_suspended = true;
    }
}

ZTableUndoStep::~ZTableUndoStep()
{
    if (m_suspended)
        m_view->m_history->setRecordingAllowed(true);
}

ZTableView::ZTableView(QWidget *parent) : QTableView(parent)
{
    m_history = new ZMirrorRetreat;
    m_model = new ZTableModel(this);
    setModel(m_model);
    setSelectionModel(m_model->selection);
    m_delegate = new ZTableDelegate(m_model, this);
    setItemDelegate(m_delegate);
    auto *horizontal = new ZHeaderView(Qt::Horizontal, m_model, this);
    setHorizontalHeader(horizontal);
    horizontal->setDefaultSectionSize(m_model->defaultColumnWidth);
    auto *vertical = new ZHeaderView(Qt::Vertical, m_model, this);
    setVerticalHeader(vertical);
    vertical->setDefaultSectionSize(m_model->defaultRowHeight);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_history->setCallbacks([this](QDataStream &in) { readTable(in); },
                            [this](QDataStream &out) { writeTable(out); });
    connect(m_delegate, &ZTableDelegate::beforeEditDone, this, &ZTableView::onBeforeEditDone);
    // Selected sections change colour
    connect(m_model->selection, &QItemSelectionModel::selectionChanged, this, [this] {
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    });
    setBorderColor(Qt::white);
    createContextMenu();
}

ZTableView::~ZTableView()
{
    delete m_history;
}

void ZTableView::enableUndo()
{
    m_history->start();
}

int ZTableView::rowCount() const
{
    return m_model->rows;
}

int ZTableView::columnCount() const
{
    return m_model->columns;
}

void ZTableView::setRowCount(int count)
{
    ZTableUndoStep step(this);
    const int old = m_model->rows;
    m_model->beginChange();
    m_model->rows = qMax(0, count);
    m_model->endChange();
    emit rowCountChanged_s(old, m_model->rows);
}

void ZTableView::setColumnCount(int count)
{
    ZTableUndoStep step(this);
    const int old = m_model->columns;
    m_model->beginChange();
    m_model->columns = qMax(0, count);
    m_model->endChange();
    emit columnCountChanged_s(old, m_model->columns);
}

int ZTableView::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

int ZTableView::defaultColumnWidth() const
{
    return horizontalHeader()->defaultSectionSize();
}

void ZTableView::setDefaultRowHeight(int height)
{
    ZTableUndoStep step(this);
    height = qBound(1, height, int(ZTableData::MaxSectionSize));
    verticalHeader()->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, height);
}

void ZTableView::setDefaultColumnWidth(int width)
{
    ZTableUndoStep step(this);
    width = qBound(1, width, int(ZTableData::MaxSectionSize));
    horizontalHeader()->setDefaultSectionSize(width);
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, width);
}

void ZTableView::setBorderColor(const QColor &colour)
{
    ZTableUndoStep step(this);
    m_borderColor = colour;
    setStyleSheet(QStringLiteral("gridline-color: rgb(%1,%2,%3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    viewport()->update();
}

void ZTableView::repaintCell(int row, int column)
{
    update(m_model->index(row, column));
}

void ZTableView::forEachSelected(const std::function<void(ZTableModel *, const QModelIndex &)> &change)
{
    const QModelIndexList cells = selectedIndexes();
    if (cells.isEmpty())
        return;
    ZTableUndoStep step(this);
    for (const QModelIndex &cell : cells) {
        change(m_model, cell);
        update(cell);
    }
}

void ZTableView::clearSelectedText()
{
    ZTableUndoStep step(this);
    const QItemSelectionRange range = selectionRange();
    if (!range.isValid())
        return;
    for (int row = range.top(); row <= range.bottom(); ++row) {
        for (int column = range.left(); column <= range.right(); ++column) {
            m_model->setData(m_model->index(row, column), QString(), Qt::DisplayRole);
            repaintCell(row, column);
        }
    }
}

QItemSelectionRange ZTableView::selectionRange() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return QItemSelectionRange();
    if (selection.size() == 1)
        return selection.first();
    const QModelIndexList cells = selection.indexes();
    if (cells.isEmpty())
        return QItemSelectionRange();
    int top = cells.first().row(), left = cells.first().column(), bottom = top, right = left;
    for (const QModelIndex &cell : cells) {
        top = qMin(top, cell.row());
        bottom = qMax(bottom, cell.row());
        left = qMin(left, cell.column());
        right = qMax(right, cell.column());
    }
    return QItemSelectionRange(m_model->index(top, left), m_model->index(bottom, right));
}

QModelIndexList ZTableView::selectedIndexes() const
{
    // The selection model's own list: the base leaves out cells a span covers, and a merge
    // started on one would lose its corner
    QModelIndexList cells = selectionModel()->selectedIndexes();
    std::sort(cells.begin(), cells.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    return cells;
}

void ZTableView::applySpans()
{
    clearSpans();
    for (const QRect &span : m_spans) {
        if (span.width() > 1 || span.height() > 1)
            setSpan(span.top(), span.left(), span.height(), span.width());
    }
}

QRect ZTableView::spanAt(int row, int column, bool *topLeft) const
{
    for (const QRect &span : m_spans) {
        if (span.contains(column, row)) {
            if (topLeft)
                *topLeft = span.left() == column && span.top() == row;
            return span;
        }
    }
    if (topLeft)
        *topLeft = false;
    return QRect();
}

void ZTableView::removeSpansIn(const QRect &cells)
{
    for (int i = m_spans.size() - 1; i >= 0; --i) {
        const QRect span = m_spans.at(i);
        if (span.intersects(cells)) {
            setSpan(span.top(), span.left(), 1, 1);
            m_spans.removeAt(i);
        }
    }
}

QList<QRect> ZTableView::spansIn(const QRect &cells, bool whollyInside) const
{
    QList<QRect> found;
    for (const QRect &span : m_spans) {
        if (whollyInside ? cells.contains(span) : cells.intersects(span))
            found << span;
    }
    return found;
}

ZTableData ZTableView::currentTable() const
{
    ZTableData table;
    table.cells = m_model->cells;
    table.rowCount = m_model->rows;
    table.columnCount = m_model->columns;
    table.defaultRowHeight = defaultRowHeight();
    table.defaultColumnWidth = defaultColumnWidth();
    table.rowHeights.resize(table.rowCount);
    for (int row = 0; row < table.rowCount; ++row)
        table.rowHeights[row] = rowHeight(row);
    table.columnWidths.resize(table.columnCount);
    for (int column = 0; column < table.columnCount; ++column)
        table.columnWidths[column] = columnWidth(column);
    table.borderColor = m_borderColor;
    table.backgroundColor = m_backgroundColor;
    table.fontColor = m_fontColor;
    table.spans = m_spans;
    return table;
}

QImage ZTableView::tableImage() const
{
    return currentTable().render();
}

QImage ZTableView::rangeImage(const QItemSelectionRange &range) const
{
    if (!range.isValid())
        return QImage();
    // Only the range is drawn, not the whole table
    return currentTable().render(QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom())));
}

void ZTableView::writeTable(QDataStream &out) const
{
    currentTable().write(out);
}

void ZTableView::applyTable(const ZTableData &table)
{
    m_model->beginChange();
    m_model->cells = table.cells;
    m_model->rows = table.rowCount;
    m_model->columns = table.columnCount;
    m_model->endChange();
    verticalHeader()->setDefaultSectionSize(qMax(1, table.defaultRowHeight));
    horizontalHeader()->setDefaultSectionSize(qMax(1, table.defaultColumnWidth));
    for (int row = 0; row < table.rowCount; ++row)
        setRowHeight(row, table.rowHeights.value(row, table.defaultRowHeight));
    for (int column = 0; column < table.columnCount; ++column)
        setColumnWidth(column, table.columnWidths.value(column, table.defaultColumnWidth));
    m_borderColor = table.borderColor;
    setStyleSheet(QStringLiteral("gridline-color: rgb(%1,%2,%3);")
                      .arg(m_borderColor.red()).arg(m_borderColor.green()).arg(m_borderColor.blue()));
    m_backgroundColor = table.backgroundColor;
    m_fontColor = table.fontColor;
    m_spans = table.spans;
    applySpans();
    viewport()->update();
}

bool ZTableView::readTable(QDataStream &in)
{
    ZTableData table;
    if (!table.read(in))
        return false;
    applyTable(table);
    return true;
}

bool ZTableView::saveFile(const QString &path)
{
    QString target = path;
    if (!target.endsWith(QLatin1String(".zmdtf"), Qt::CaseInsensitive))
        target += QLatin1String(".zmdtf");
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_12);
    writeTable(out);
    return out.status() == QDataStream::Ok && file.commit();
}

bool ZTableView::loadFile(const QString &path)
{
    ZTableUndoStep step(this);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_12);
    return readTable(in);
}

void ZTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C: copy(); event->accept(); return;
        case Qt::Key_V: paste(); event->accept(); return;
        case Qt::Key_X: cut(); event->accept(); return;
        case Qt::Key_Y: m_history->redo(); event->accept(); return;
        case Qt::Key_Z: m_history->undo(); event->accept(); return;
        default: break;
        }
    }
    QTableView::keyPressEvent(event);
    if (!(event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Delete && state() != EditingState)
        clearSelectedText();
}

void ZTableView::inputMethodEvent(QInputMethodEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && !event->commitString().isEmpty() && state() != EditingState)
        m_model->setData(current, event->commitString(), Qt::EditRole);
    QTableView::inputMethodEvent(event);
}

void ZTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base closes an open editor and repaints the two cells
    QTableView::currentChanged(current, previous);
    emit currentIndexChanged(current, previous);
}

void ZTableView::onBeforeEditDone()
{
    m_history->record();
}

void ZTableView::createContextMenu()
{
    const QString items = tr("复制") + "#Ctrl+C-" + tr("粘贴") + "#Ctrl+V-" + tr("剪切") + "#Ctrl+X-separator-"
        + tr("撤销") + "#Ctrl+Z-" + tr("重做") + "#Ctrl+Y" + "-separator-" + tr("前插入行") + "-" + tr("后插入行") + "-"
        + tr("前插入列") + "-" + tr("后插入列") + "-separator-" + tr("删除行") + "-" + tr("删除列");
    m_menu = new ZMenu(items, this);
    connect(m_menu, &ZMenu::clicked, this, &ZTableView::onMenuClicked);
}

void ZTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!indexAt(event->pos()).isValid())
        return;
    m_menu->setItemsEnabled(tr("删除行"), rowCount() > 1);
    m_menu->setItemsEnabled(tr("删除列"), columnCount() > 1);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool pastable = mime && (mime->hasFormat(QStringLiteral("ZORVAN/TABLE-COPY")) || mime->hasHtml() || mime->hasText());
    m_menu->setItemsEnabled(tr("粘贴"), selectionRange().isValid() && pastable);
    m_menu->setItemsEnabled(tr("撤销"), !m_history->isOldest());
    m_menu->setItemsEnabled(tr("重做"), !m_history->isNewest());
    m_menu->exec(event->globalPos());
}

void ZTableView::onMenuClicked(const QString &text)
{
    if (text == tr("复制"))
        copy();
    else if (text == tr("粘贴"))
        paste();
    else if (text == tr("剪切"))
        cut();
    else if (text == tr("撤销"))
        m_history->undo();
    else if (text == tr("重做"))
        m_history->redo();
    else if (text == tr("前插入行"))
        insertRow(true);
    else if (text == tr("后插入行"))
        insertRow(false);
    else if (text == tr("前插入列"))
        insertColumn(true);
    else if (text == tr("后插入列"))
        insertColumn(false);
    else if (text == tr("删除行"))
        removeSelectedRows();
    else if (text == tr("删除列"))
        removeSelectedColumns();
}
