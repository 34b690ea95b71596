#include "ztableform.h"

#include <QBrush>
#include <QDataStream>
#include <QFont>
#include <QPainter>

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
} // namespace

ZTableForm::ZTableForm(const QByteArray &data)
{
    for (int i = 0; i < DefaultRows; ++i)
        m_rowHeights << DefaultRowHeight;
    for (int i = 0; i < DefaultColumns; ++i)
        m_columnWidths << DefaultColumnWidth;
    if (!data.isEmpty())
        read(data);
}

void ZTableForm::read(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_5_12);
    qint32 cells = 0;
    in >> cells;
    if (in.status() != QDataStream::Ok || cells < 0 || cells > MaxCount)
        return;
    QMap<QPair<int, int>, QMap<int, QVariant>> entries;
    for (qint32 i = 0; i < cells; ++i) {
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
    m_cells = entries;
    m_rowHeights.clear();
    m_columnWidths.clear();
    for (qint32 i = 0; i < rows; ++i) {
        qint32 height = rowHeight;
        in >> height;
        m_rowHeights << qBound(0, int(height), 10000);
    }
    for (qint32 i = 0; i < columns; ++i) {
        qint32 width = columnWidth;
        in >> width;
        m_columnWidths << qBound(0, int(width), 10000);
    }
    in >> m_borderColor >> m_backgroundColor >> m_fontColor;
    quint32 spans = 0;
    in >> spans;
    for (quint32 i = 0; i < spans && in.status() == QDataStream::Ok && i < quint32(MaxCount); ++i) {
        qint32 left = 0, top = 0, right = 0, bottom = 0;
        in >> left >> top >> right >> bottom;
        if (in.status() == QDataStream::Ok)
            m_spans << QRect(QPoint(left, top), QPoint(right, bottom));
    }
}

QRect ZTableForm::spanAt(int row, int column) const
{
    for (const QRect &span : m_spans) {
        if (span.left() == column && span.top() == row)
            return span;
    }
    return QRect(column, row, 1, 1);
}

bool ZTableForm::coveredBySpan(int row, int column) const
{
    for (const QRect &span : m_spans) {
        if (span.contains(column, row) && !(span.left() == column && span.top() == row))
            return true;
    }
    return false;
}

QImage ZTableForm::renderImage() const
{
    QList<int> xs{0};
    for (int width : m_columnWidths)
        xs << xs.last() + width;
    QList<int> ys{0};
    for (int height : m_rowHeights)
        ys << ys.last() + height;
    QImage image(xs.last() + 1, ys.last() + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(QBrush(m_borderColor), 1));
    for (int y : ys)
        painter.drawLine(0, y, image.width() - 1, y);
    for (int x : xs)
        painter.drawLine(x, 0, x, image.height() - 1);
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (coveredBySpan(row, column))
                continue;
            const QRect span = spanAt(row, column);
            const int right = qMin(span.right() + 1, columnCount());
            const int bottom = qMin(span.bottom() + 1, rowCount());
            const QRect cell(QPoint(xs.at(column) + 1, ys.at(row) + 1), QPoint(xs.at(right) - 1, ys.at(bottom) - 1));
            if (span.width() > 1 || span.height() > 1)
                painter.fillRect(cell, Qt::white);
            const QMap<int, QVariant> values = m_cells.value({row, column});
            QBrush background(m_backgroundColor);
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
            QColor colour = m_fontColor;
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

QImage ZTableForm::renderTable(const QByteArray &data)
{
    return ZTableForm(data).renderImage();
}
