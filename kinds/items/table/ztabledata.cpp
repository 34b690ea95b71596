#include "kinds/items/table/ztabledata.h"

#include <QBrush>
#include <QDataStream>
#include <QFont>
#include <QPainter>
#include <QTextOption>

#include "base/core/zstreamlimits.h"
#include "base/core/zvariantreader.h"

namespace {
// Hard bounds of the counts read; the data's own length bounds them first.
constexpr quint64 MaxCells = 1u << 22;
constexpr quint64 MaxRoles = 64;
constexpr quint64 MaxSections = 1u << 20;
constexpr quint64 MaxSpans = 1u << 20;
// Bytes of the smallest cell entry (row, column, role count), role (role, empty variant), span.
constexpr qint64 CellBytes = 12;
constexpr qint64 RoleBytes = 9;
constexpr qint64 SpanBytes = 16;

int boundedSize(qint32 size)
{
    return qBound(1, int(size), int(ZTableData::MaxSectionSize));
}

// Which span owns each drawn cell, built once per picture. A span that overlaps one before it is
// left out, as the view refuses it; the work of building is bounded by the cells drawn.
class SpanOwners
{
public:
    SpanOwners(const QList<QRect> &spans, const QRect &drawn)
        : m_drawn(drawn)
        , m_owner(int(drawn.width()) * drawn.height(), -1)
    {
        qint64 budget = 2 * qint64(m_owner.size()) + spans.size();
        for (int i = 0; i < spans.size() && budget > 0; ++i) {
            const QRect part = spans.at(i) & drawn;
            if (part.isEmpty())
                continue;
            budget -= qint64(part.width()) * part.height();
            if (free(part))
                mark(part, i);
        }
    }
    int at(int row, int column) const { return m_owner.at(index(row, column)); }

private:
    int index(int row, int column) const
    {
        return int(row - m_drawn.top()) * m_drawn.width() + (column - m_drawn.left());
    }
    bool free(const QRect &part) const
    {
        for (int row = part.top(); row <= part.bottom(); ++row)
            for (int column = part.left(); column <= part.right(); ++column)
                if (m_owner.at(index(row, column)) >= 0)
                    return false;
        return true;
    }
    void mark(const QRect &part, int span)
    {
        for (int row = part.top(); row <= part.bottom(); ++row)
            for (int column = part.left(); column <= part.right(); ++column)
                m_owner[index(row, column)] = span;
    }

    QRect m_drawn;
    QVector<qint32> m_owner;
};

bool readSpan(QDataStream &in, QRect &span)
{
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    in >> left >> top >> right >> bottom;
    if (in.status() != QDataStream::Ok)
        return false;
    // Empty or reversed spans and ones past the int range mean nothing
    if (left < 0 || top < 0 || right < left || bottom < top || right - left >= int(MaxSections)
        || bottom - top >= int(MaxSections))
        return true;
    span = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}
} // namespace

ZTableData::ZTableData()
    : rowHeights(DefaultRows, DefaultRowHeight)
    , columnWidths(DefaultColumns, DefaultColumnWidth)
{
}

QFont ZTableData::defaultFont()
{
    return QFont(QStringLiteral("宋体"), 12);
}

bool ZTableData::roleValueFits(int role, const QVariant &value)
{
    switch (role) {
    case TextRole:
        return value.userType() == QMetaType::QString;
    case FontRole:
        return value.userType() == QMetaType::QFont;
    case AlignmentRole:
        return value.userType() == QMetaType::Int || value.userType() == QMetaType::UInt;
    case BackgroundRole:
    case ForegroundRole:
        if (value.userType() == QMetaType::QColor)
            return true;
        return value.userType() == QMetaType::QBrush && value.value<QBrush>().style() == Qt::SolidPattern;
    case AutoLineRole:
        return value.userType() == QMetaType::Bool;
    default:
        return true;
    }
}

void ZTableData::writeRoles(QDataStream &out, const QMap<int, QVariant> &roles)
{
    out << quint32(roles.size());
    // Highest role first
    for (auto role = roles.constEnd(); role != roles.constBegin();) {
        --role;
        out << qint32(role.key()) << role.value();
    }
}

bool ZTableData::readRoles(QDataStream &in, QMap<int, QVariant> &roles)
{
    roles.clear();
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, count, RoleBytes, MaxRoles)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < count; ++i) {
        qint32 role = 0;
        QVariant value;
        in >> role;
        ZVariantReader::read(in, value);
        if (in.status() != QDataStream::Ok) {
            roles.clear();
            return false;
        }
        if (roleValueFits(role, value))
            roles.insert(role, value);
    }
    return true;
}

void ZTableData::write(QDataStream &out) const
{
    out << qint32(cells.size());
    for (auto cell = cells.constBegin(); cell != cells.constEnd(); ++cell) {
        out << qint32(cell.key().first) << qint32(cell.key().second);
        writeRoles(out, cell.value());
    }
    out << qint32(rowCount) << qint32(columnCount) << qint32(defaultRowHeight) << qint32(defaultColumnWidth);
    for (int row = 0; row < rowCount; ++row)
        out << qint32(rowHeights.value(row, defaultRowHeight));
    for (int column = 0; column < columnCount; ++column)
        out << qint32(columnWidths.value(column, defaultColumnWidth));
    out << borderColor << backgroundColor << fontColor;
    out << quint32(spans.size());
    for (const QRect &span : spans)
        out << qint32(span.left()) << qint32(span.top()) << qint32(span.right()) << qint32(span.bottom());
}

QByteArray ZTableData::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    write(out);
    return bytes;
}

bool ZTableData::read(QDataStream &in)
{
    ZTableData table;
    table.rowHeights.clear();
    table.columnWidths.clear();
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || !ZStreamLimits::countFits(in, quint64(count), CellBytes, MaxCells))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 row = 0, column = 0;
        in >> row >> column;
        QMap<int, QVariant> roles;
        if (!readRoles(in, roles) || row < 0 || column < 0)
            return false;
        table.cells.insert({row, column}, roles);
    }
    qint32 rows = 0, columns = 0, rowHeight = 0, columnWidth = 0;
    in >> rows >> columns >> rowHeight >> columnWidth;
    if (in.status() != QDataStream::Ok || rows < 0 || columns < 0
        || !ZStreamLimits::countFits(in, quint64(rows) + quint64(columns), 4, MaxSections))
        return false;
    table.rowCount = rows;
    table.columnCount = columns;
    table.defaultRowHeight = boundedSize(rowHeight);
    table.defaultColumnWidth = boundedSize(columnWidth);
    table.rowHeights.reserve(rows);
    for (qint32 i = 0; i < rows; ++i) {
        qint32 size = 0;
        in >> size;
        table.rowHeights << boundedSize(size);
    }
    table.columnWidths.reserve(columns);
    for (qint32 i = 0; i < columns; ++i) {
        qint32 size = 0;
        in >> size;
        table.columnWidths << boundedSize(size);
    }
    in >> table.borderColor >> table.backgroundColor >> table.fontColor;
    quint32 spanCount = 0;
    in >> spanCount;
    // A table holds no more spans than cells
    if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, spanCount, SpanBytes, MaxSpans)
        || spanCount > quint64(rows) * quint64(columns))
        return false;
    for (quint32 i = 0; i < spanCount; ++i) {
        QRect span;
        if (!readSpan(in, span))
            return false;
        if (span.isValid())
            table.spans << span;
    }
    *this = table;
    return true;
}

ZTableData ZTableData::fromBytes(const QByteArray &bytes, bool *ok)
{
    ZTableData table;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    const bool read = !bytes.isEmpty() && table.read(in);
    if (ok)
        *ok = read;
    return table;
}

QRect ZTableData::spanAt(int row, int column) const
{
    for (const QRect &span : spans) {
        if (span.left() == column && span.top() == row)
            return span;
    }
    return QRect(column, row, 1, 1);
}

bool ZTableData::coveredBySpan(int row, int column) const
{
    for (const QRect &span : spans) {
        if (span.contains(column, row) && !(span.left() == column && span.top() == row))
            return true;
    }
    return false;
}

void ZTableData::paintCell(QPainter &painter, const QRect &rect, const QMap<int, QVariant> &values)
{
    const QVariant background = values.value(BackgroundRole);
    QColor fill = Qt::black;
    if (background.userType() == QMetaType::QBrush)
        fill = background.value<QBrush>().color();
    else if (background.userType() == QMetaType::QColor)
        fill = background.value<QColor>();
    painter.fillRect(rect, fill);
    const QString text = values.value(TextRole).toString();
    if (text.isEmpty())
        return;
    const QVariant foreground = values.value(ForegroundRole);
    QColor colour = Qt::white;
    if (foreground.userType() == QMetaType::QBrush)
        colour = foreground.value<QBrush>().color();
    else if (foreground.userType() == QMetaType::QColor)
        colour = foreground.value<QColor>();
    const QVariant font = values.value(FontRole);
    painter.setFont(font.userType() == QMetaType::QFont ? font.value<QFont>() : defaultFont());
    painter.setPen(colour);
    const QVariant alignment = values.value(AlignmentRole);
    int flags = alignment.isValid() ? alignment.toInt() : int(Qt::AlignCenter);
    flags &= int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    if (values.value(AutoLineRole).toBool())
        flags |= Qt::TextWordWrap;
    painter.save();
    painter.setClipRect(rect);
    // The text stands off the cell's sides as an item view's does
    painter.drawText(rect.adjusted(3, 0, -3, 0), flags, text);
    painter.restore();
}

QImage ZTableData::render(const QRect &range) const
{
    QVector<qint64> xs{0};
    for (int column = 0; column < columnCount; ++column)
        xs << xs.last() + columnWidths.value(column, defaultColumnWidth);
    QVector<qint64> ys{0};
    for (int row = 0; row < rowCount; ++row)
        ys << ys.last() + rowHeights.value(row, defaultRowHeight);
    QRect cellsDrawn(0, 0, columnCount, rowCount);
    if (range.isValid())
        cellsDrawn &= range;
    if (range.isValid() && cellsDrawn.isEmpty())
        return QImage();
    const int firstColumn = cellsDrawn.isEmpty() ? 0 : cellsDrawn.left();
    const int firstRow = cellsDrawn.isEmpty() ? 0 : cellsDrawn.top();
    const int endColumn = cellsDrawn.isEmpty() ? 0 : cellsDrawn.right() + 1;
    const int endRow = cellsDrawn.isEmpty() ? 0 : cellsDrawn.bottom() + 1;
    // Picture coordinates start at the range's top-left grid line
    const qint64 x0 = xs.at(firstColumn);
    const qint64 y0 = ys.at(firstRow);
    const int width = int(qMin<qint64>(xs.at(endColumn) - x0 + 1, MaxImageSide));
    const int height = int(qMin<qint64>(ys.at(endRow) - y0 + 1, MaxImageSide));
    // Spans reaching out of the picture keep their true extent (bounded to stay in int range)
    constexpr qint64 far = qint64(1) << 24;
    const auto px = [&](qint64 x) { return int(qBound<qint64>(-far, x - x0, far)); };
    const auto py = [&](qint64 y) { return int(qBound<qint64>(-far, y - y0, far)); };
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QBrush(borderColor), 1));
    // Only the rows and columns that reach into the picture are drawn
    int lastRow = firstRow;
    while (lastRow < endRow && ys.at(lastRow) - y0 < height)
        ++lastRow;
    int lastColumn = firstColumn;
    while (lastColumn < endColumn && xs.at(lastColumn) - x0 < width)
        ++lastColumn;
    for (int row = firstRow; row <= endRow && ys.at(row) - y0 < height; ++row)
        painter.drawLine(0, py(ys.at(row)), width - 1, py(ys.at(row)));
    for (int column = firstColumn; column <= endColumn && xs.at(column) - x0 < width; ++column)
        painter.drawLine(px(xs.at(column)), 0, px(xs.at(column)), height - 1);
    const QRect drawn(QPoint(firstColumn, firstRow), QPoint(lastColumn - 1, lastRow - 1));
    if (drawn.isEmpty()) {
        painter.end();
        return image;
    }
    const SpanOwners owners(spans, drawn);
    for (int row = drawn.top(); row <= drawn.bottom(); ++row) {
        for (int column = drawn.left(); column <= drawn.right(); ++column) {
            const int owner = owners.at(row, column);
            QRect span(column, row, 1, 1);
            if (owner >= 0) {
                span = spans.at(owner);
                // A span is drawn once, from its first cell inside the picture
                const QRect part = span & drawn;
                if (part.topLeft() != QPoint(column, row))
                    continue;
            }
            const int right = qMin(span.right() + 1, columnCount);
            const int bottom = qMin(span.bottom() + 1, rowCount);
            const QRect cell(QPoint(px(xs.at(span.left()) + 1), py(ys.at(span.top()) + 1)),
                             QPoint(qMin(px(xs.at(right) - 1), width), qMin(py(ys.at(bottom) - 1), height)));
            if (span.width() > 1 || span.height() > 1)
                painter.fillRect(cell, Qt::white);
            paintCell(painter, cell, cells.value({span.top(), span.left()}));
        }
    }
    painter.end();
    return image;
}

QImage ZTableData::renderBytes(const QByteArray &bytes)
{
    return fromBytes(bytes).render();
}

QByteArray ZTableBlock::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << quint32(rows.size());
    for (const auto &row : rows) {
        out << quint32(row.size());
        for (const auto &roles : row)
            ZTableData::writeRoles(out, roles);
    }
    out << quint32(spans.size());
    for (const QRect &span : spans)
        out << qint32(span.left()) << qint32(span.top()) << qint32(span.right()) << qint32(span.bottom());
    return bytes;
}

bool ZTableBlock::fromBytes(const QByteArray &bytes, ZTableBlock &block)
{
    ZTableBlock read;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    quint32 rowCount = 0;
    in >> rowCount;
    if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, rowCount, 4, MaxSections))
        return false;
    for (quint32 r = 0; r < rowCount; ++r) {
        quint32 cellCount = 0;
        in >> cellCount;
        if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, cellCount, 4, MaxCells))
            return false;
        QVector<QMap<int, QVariant>> row;
        for (quint32 c = 0; c < cellCount; ++c) {
            QMap<int, QVariant> roles;
            if (!ZTableData::readRoles(in, roles))
                return false;
            row << roles;
        }
        read.rows << row;
    }
    quint32 spanCount = 0;
    in >> spanCount;
    // A block holds no more spans than cells
    if (in.status() != QDataStream::Ok || !ZStreamLimits::countFits(in, spanCount, SpanBytes, MaxSpans)
        || spanCount > quint64(read.rows.size()) * quint64(read.columnCount()))
        return false;
    for (quint32 i = 0; i < spanCount; ++i) {
        QRect span;
        if (!readSpan(in, span))
            return false;
        // A span outside the block means nothing
        if (span.isValid() && span.bottom() < read.rows.size() && span.right() < read.columnCount())
            read.spans << span;
    }
    block = read;
    return true;
}
