#include "ztableform.h"

#include <QBrush>
#include <QDataStream>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int DefaultRows = 10;
constexpr int DefaultColumns = 8;
constexpr int DefaultRowHeight = 30;
constexpr int DefaultColumnWidth = 80;
// Counts past this are taken as damaged bytes.
constexpr qint32 MaxCount = 100000;
constexpr int TextRole = 0;
constexpr int FontRole = 6;
constexpr int AlignmentRole = 7;
constexpr int BackgroundRole = 8;
constexpr int ForegroundRole = 9;
constexpr int WrapRole = 257;
// Cells the user may make by sizing the table.
constexpr int MaxEditedCells = 2000;
} // namespace

ZTableForm::Table::Table() : defaultRowHeight(DefaultRowHeight), defaultColumnWidth(DefaultColumnWidth)
{
    for (int i = 0; i < DefaultRows; ++i)
        rowHeights << DefaultRowHeight;
    for (int i = 0; i < DefaultColumns; ++i)
        columnWidths << DefaultColumnWidth;
}

void ZTableForm::Table::read(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_5_12);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MaxCount)
        return;
    QMap<QPair<int, int>, QMap<int, QVariant>> entries;
    for (qint32 i = 0; i < count; ++i) {
        qint32 row = 0, column = 0;
        quint32 roles = 0;
        in >> row >> column >> roles;
        if (in.status() != QDataStream::Ok || roles > 1000)
            return;
        QMap<int, QVariant> values;
        for (quint32 r = 0; r < roles; ++r) {
            qint32 role = 0;
            QVariant value;
            in >> role >> value;
            values.insert(role, value);
        }
        entries.insert({row, column}, values);
    }
    qint32 rows = 0, columns = 0, rowHeight = 0, columnWidth = 0;
    in >> rows >> columns >> rowHeight >> columnWidth;
    if (in.status() != QDataStream::Ok || rows < 0 || columns < 0 || rows > MaxCount || columns > MaxCount)
        return;
    cells = entries;
    defaultRowHeight = qBound(0, int(rowHeight), 10000);
    defaultColumnWidth = qBound(0, int(columnWidth), 10000);
    rowHeights.clear();
    columnWidths.clear();
    for (qint32 i = 0; i < rows; ++i) {
        qint32 height = rowHeight;
        in >> height;
        rowHeights << qBound(0, int(height), 10000);
    }
    for (qint32 i = 0; i < columns; ++i) {
        qint32 width = columnWidth;
        in >> width;
        columnWidths << qBound(0, int(width), 10000);
    }
    in >> borderColor >> backgroundColor >> fontColor;
    quint32 spanCount = 0;
    in >> spanCount;
    for (quint32 i = 0; i < spanCount && in.status() == QDataStream::Ok && i < quint32(MaxCount); ++i) {
        qint32 left = 0, top = 0, right = 0, bottom = 0;
        in >> left >> top >> right >> bottom;
        if (in.status() == QDataStream::Ok)
            spans << QRect(QPoint(left, top), QPoint(right, bottom));
    }
}

QByteArray ZTableForm::Table::write() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << qint32(cells.size());
    for (auto cell = cells.constBegin(); cell != cells.constEnd(); ++cell) {
        out << qint32(cell.key().first) << qint32(cell.key().second) << quint32(cell.value().size());
        // Highest role first
        for (auto role = cell.value().constEnd(); role != cell.value().constBegin();) {
            --role;
            out << qint32(role.key()) << role.value();
        }
    }
    out << qint32(rowHeights.size()) << qint32(columnWidths.size()) << qint32(defaultRowHeight)
        << qint32(defaultColumnWidth);
    for (int height : rowHeights)
        out << qint32(height);
    for (int width : columnWidths)
        out << qint32(width);
    out << borderColor << backgroundColor << fontColor;
    out << quint32(spans.size());
    for (const QRect &span : spans)
        out << qint32(span.left()) << qint32(span.top()) << qint32(span.right()) << qint32(span.bottom());
    return bytes;
}

QRect ZTableForm::Table::spanAt(int row, int column) const
{
    for (const QRect &span : spans) {
        if (span.left() == column && span.top() == row)
            return span;
    }
    return QRect(column, row, 1, 1);
}

bool ZTableForm::Table::coveredBySpan(int row, int column) const
{
    for (const QRect &span : spans) {
        if (span.contains(column, row) && !(span.left() == column && span.top() == row))
            return true;
    }
    return false;
}

QImage ZTableForm::Table::render() const
{
    const int rowTotal = rowHeights.size();
    const int columnTotal = columnWidths.size();
    QList<int> xs{0};
    for (int width : columnWidths)
        xs << xs.last() + width;
    QList<int> ys{0};
    for (int height : rowHeights)
        ys << ys.last() + height;
    QImage image(xs.last() + 1, ys.last() + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QBrush(borderColor), 1));
    for (int y : ys)
        painter.drawLine(0, y, image.width() - 1, y);
    for (int x : xs)
        painter.drawLine(x, 0, x, image.height() - 1);
    for (int row = 0; row < rowTotal; ++row) {
        for (int column = 0; column < columnTotal; ++column) {
            if (coveredBySpan(row, column))
                continue;
            const QRect span = spanAt(row, column);
            const int right = qMin(span.right() + 1, columnTotal);
            const int bottom = qMin(span.bottom() + 1, rowTotal);
            const QRect cell(QPoint(xs.at(column) + 1, ys.at(row) + 1), QPoint(xs.at(right) - 1, ys.at(bottom) - 1));
            if (span.width() > 1 || span.height() > 1)
                painter.fillRect(cell, Qt::white);
            const QMap<int, QVariant> values = cells.value({row, column});
            QBrush background(backgroundColor);
            if (values.contains(BackgroundRole))
                background = values.value(BackgroundRole).value<QBrush>();
            painter.fillRect(cell, background);
            const QString text = values.value(TextRole).toString();
            if (text.isEmpty())
                continue;
            QFont font(QStringLiteral("宋体"), 12);
            if (values.contains(FontRole))
                font = values.value(FontRole).value<QFont>();
            const int alignment = values.contains(AlignmentRole) ? values.value(AlignmentRole).toInt()
                                                                 : int(Qt::AlignCenter);
            QColor colour = fontColor;
            if (values.contains(ForegroundRole))
                colour = values.value(ForegroundRole).value<QBrush>().color();
            painter.setFont(font);
            painter.setPen(colour);
            const int wrap = values.value(WrapRole).toBool() ? int(Qt::TextWordWrap) : 0;
            painter.drawText(cell, alignment | wrap, text);
        }
    }
    painter.end();
    return image;
}

ZTableForm::ZTableForm(const QByteArray &data, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZTableForm"));
    resize(800, 664);
    if (!data.isEmpty())
        m_table.read(data);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto *sizes = new QHBoxLayout;
    m_rows = new QSpinBox(this);
    m_rows->setObjectName(QStringLiteral("rowCount"));
    m_columns = new QSpinBox(this);
    m_columns->setObjectName(QStringLiteral("columnCount"));
    for (QSpinBox *box : {m_rows, m_columns})
        box->setRange(1, MaxEditedCells);
    sizes->addWidget(new QLabel(tr("行数"), this));
    sizes->addWidget(m_rows);
    sizes->addWidget(new QLabel(tr("列数"), this));
    sizes->addWidget(m_columns);
    sizes->addStretch();
    layout->addLayout(sizes);
    m_view = new QTableWidget(this);
    m_view->setObjectName(QStringLiteral("tableView"));
    m_view->setMinimumWidth(60);
    m_view->setStyleSheet(QStringLiteral("gridline-color: rgb(255,255,255);"));
    layout->addWidget(m_view);
    showTable();
    connect(m_rows, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZTableForm::resizeTable);
    connect(m_columns, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZTableForm::resizeTable);
}

ZTableForm::~ZTableForm() = default;

void ZTableForm::showTable()
{
    const QSignalBlocker rows(m_rows);
    const QSignalBlocker columns(m_columns);
    m_rows->setValue(qMax(1, m_table.rowHeights.size()));
    m_columns->setValue(qMax(1, m_table.columnWidths.size()));
    m_view->setRowCount(m_table.rowHeights.size());
    m_view->setColumnCount(m_table.columnWidths.size());
    m_view->verticalHeader()->setDefaultSectionSize(m_table.defaultRowHeight);
    m_view->horizontalHeader()->setDefaultSectionSize(m_table.defaultColumnWidth);
    for (int row = 0; row < m_table.rowHeights.size(); ++row)
        m_view->setRowHeight(row, m_table.rowHeights.at(row));
    for (int column = 0; column < m_table.columnWidths.size(); ++column)
        m_view->setColumnWidth(column, m_table.columnWidths.at(column));
    for (auto cell = m_table.cells.constBegin(); cell != m_table.cells.constEnd(); ++cell) {
        const QString text = cell.value().value(TextRole).toString();
        if (!text.isEmpty())
            m_view->setItem(cell.key().first, cell.key().second, new QTableWidgetItem(text));
    }
    for (const QRect &span : m_table.spans) {
        if (span.width() > 1 || span.height() > 1)
            m_view->setSpan(span.top(), span.left(), span.height(), span.width());
    }
}

void ZTableForm::resizeTable()
{
    // The user makes at most MaxEditedCells cells: a count past that comes back down
    QSpinBox *changed = qobject_cast<QSpinBox *>(sender());
    if (changed && m_rows->value() * m_columns->value() > MaxEditedCells) {
        QSpinBox *other = changed == m_rows ? m_columns : m_rows;
        const QSignalBlocker quiet(changed);
        changed->setValue(MaxEditedCells / other->value());
    }
    m_view->setRowCount(m_rows->value());
    m_view->setColumnCount(m_columns->value());
}

ZTableForm::Table ZTableForm::edited() const
{
    Table table = m_table;
    const int rows = m_view->rowCount();
    const int columns = m_view->columnCount();
    while (table.rowHeights.size() > rows)
        table.rowHeights.removeLast();
    while (table.rowHeights.size() < rows)
        table.rowHeights << table.defaultRowHeight;
    while (table.columnWidths.size() > columns)
        table.columnWidths.removeLast();
    while (table.columnWidths.size() < columns)
        table.columnWidths << table.defaultColumnWidth;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTableWidgetItem *item = m_view->item(row, column);
            const QString text = item ? item->text() : QString();
            const QPair<int, int> key{row, column};
            if (!text.isEmpty())
                table.cells[key].insert(TextRole, text);
            else if (table.cells.contains(key))
                table.cells[key].remove(TextRole);
        }
    }
    return table;
}

QByteArray ZTableForm::tableData() const
{
    return edited().write();
}

QImage ZTableForm::renderImage() const
{
    return edited().render();
}

QImage ZTableForm::renderTable(const QByteArray &data)
{
    Table table;
    if (!data.isEmpty())
        table.read(data);
    return table.render();
}

int ZTableForm::rowCount() const
{
    return m_view->rowCount();
}

int ZTableForm::columnCount() const
{
    return m_view->columnCount();
}
