#include "zexcelflatsheet.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace zexcelflatsheet {
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
// No sheet has more rows or columns than this; repeat counts beyond it are cut.
constexpr int MostCells = 1 << 21;

int repeat(const QXmlStreamAttributes &attributes, const QString &name)
{
    const int count = attributes.value(Table, name).toInt();
    return qBound(1, count, MostCells);
}

// Elements of a page whose output is dropped: headers and footers and their styles.
bool isHeaderOrFooter(const QXmlStreamReader &reader)
{
    static const QStringList names = {QStringLiteral("header"),       QStringLiteral("footer"),
                                      QStringLiteral("header-left"),  QStringLiteral("footer-left"),
                                      QStringLiteral("header-first"), QStringLiteral("footer-first"),
                                      QStringLiteral("header-style"), QStringLiteral("footer-style")};
    return reader.namespaceUri() == Style && names.contains(reader.name().toString());
}
} // namespace zexcelflatsheet

double ZExcelFlatSheet::points(const QString &length)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(in|pt|cm|mm|pc)\\s*$"));
    const QRegularExpressionMatch match = form.match(length);
    if (!match.hasMatch())
        return -1;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    double pt = value;
    if (unit == QLatin1String("in"))
        pt = value * 72.0;
    else if (unit == QLatin1String("cm"))
        pt = value * 72.0 / 2.54;
    else if (unit == QLatin1String("mm"))
        pt = value * 72.0 / 25.4;
    else if (unit == QLatin1String("pc"))
        pt = value * 12.0;
    return std::round(pt * 20.0) / 20.0;
}

QString ZExcelFlatSheet::cellName(int row, int column)
{
    int letters = 1;
    qint64 span = 26;
    qint64 c = qMax(0, column);
    while (c >= span) {
        c -= span;
        span *= 26;
        ++letters;
    }
    QString name(letters, QLatin1Char('A'));
    for (int i = letters - 1; i >= 0; --i) {
        name[i] = QLatin1Char(char('A' + c % 26));
        c /= 26;
    }
    return name + QString::number(row);
}

double ZExcelFlatSheet::sizeAt(const QVector<Run> &runs, int index, double fallback)
{
    for (const Run &run : runs)
        if (index >= run.start && index < run.start + run.count)
            return run.size;
    return fallback;
}

double ZExcelFlatSheet::columnWidth(int column) const
{
    return sizeAt(m_columns, column, m_defaultColumn);
}

double ZExcelFlatSheet::rowHeight(int row) const
{
    return sizeAt(m_rows, row, m_defaultRow);
}

bool ZExcelFlatSheet::read(const QByteArray &xml)
{
    using namespace zexcelflatsheet;
    QXmlStreamReader reader(xml);
    QHash<QString, double> columnStyles;
    QHash<QString, double> rowStyles;
    QString styleName;
    QString styleFamily;
    bool spreadsheet = false;
    int tableDepth = 0;
    bool inFirst = false;
    bool done = false;
    int column = 0;
    int row = 0;
    int rowRepeat = 1;
    int cellDepth = 0;
    int cellRepeat = 1;
    bool cellUsed = false;
    bool any = false;
    bool sheetFound = false;
    m_columns.clear();
    m_rows.clear();
    m_firstRow = m_firstColumn = MostCells;
    m_lastRow = m_lastColumn = -1;
    while (!reader.atEnd() && !done) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringRef name = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.namespaceUri() == Office && name == QLatin1String("spreadsheet"))
                spreadsheet = true;
            if (reader.namespaceUri() == Style && name == QLatin1String("style")) {
                styleName = attributes.value(Style, QStringLiteral("name")).toString();
                styleFamily = attributes.value(Style, QStringLiteral("family")).toString();
            } else if (reader.namespaceUri() == Style && name == QLatin1String("table-column-properties")
                       && styleFamily == QLatin1String("table-column")) {
                columnStyles.insert(styleName, points(attributes.value(Style, QStringLiteral("column-width")).toString()));
            } else if (reader.namespaceUri() == Style && name == QLatin1String("table-row-properties")
                       && styleFamily == QLatin1String("table-row")) {
                rowStyles.insert(styleName, points(attributes.value(Style, QStringLiteral("row-height")).toString()));
            }
            if (cellDepth > 0) {
                // Any element inside a cell (a paragraph, a frame) is content.
                ++cellDepth;
                cellUsed = true;
                continue;
            }
            if (reader.namespaceUri() != Table)
                continue;
            if (name == QLatin1String("table")) {
                ++tableDepth;
                if (tableDepth == 1 && !sheetFound && spreadsheet) {
                    sheetFound = true;
                    inFirst = true;
                    m_name = attributes.value(Table, QStringLiteral("name")).toString();
                }
                continue;
            }
            if (!inFirst || tableDepth != 1)
                continue;
            if (name == QLatin1String("table-column")) {
                const int count = repeat(attributes, QStringLiteral("number-columns-repeated"));
                const double width = columnStyles.value(attributes.value(Table, QStringLiteral("style-name")).toString(), -1);
                if (width > 0)
                    m_columns.append({column, count, width});
                column = qMin(MostCells, column + count);
            } else if (name == QLatin1String("table-row")) {
                rowRepeat = repeat(attributes, QStringLiteral("number-rows-repeated"));
                const double height = rowStyles.value(attributes.value(Table, QStringLiteral("style-name")).toString(), -1);
                if (height > 0)
                    m_rows.append({row, rowRepeat, height});
                column = 0;
            } else if (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell")) {
                cellDepth = 1;
                cellRepeat = repeat(attributes, QStringLiteral("number-columns-repeated"));
                cellUsed = name == QLatin1String("table-cell") && attributes.hasAttribute(Office, QStringLiteral("value-type"));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (cellDepth > 1) {
                --cellDepth;
                continue;
            }
            if (reader.namespaceUri() == Table && reader.name() == QLatin1String("table")) {
                if (--tableDepth == 0 && inFirst) {
                    inFirst = false;
                    done = true;
                }
                continue;
            }
            if (!inFirst || tableDepth != 1)
                continue;
            if (cellDepth == 1) {
                cellDepth = 0;
                if (cellUsed) {
                    any = true;
                    m_firstColumn = qMin(m_firstColumn, column);
                    m_lastColumn = qMax(m_lastColumn, column + cellRepeat - 1);
                    m_firstRow = qMin(m_firstRow, row);
                    m_lastRow = qMax(m_lastRow, row + rowRepeat - 1);
                }
                column = qMin(MostCells, column + cellRepeat);
            } else if (reader.namespaceUri() == Table && reader.name() == QLatin1String("table-row")) {
                row = qMin(MostCells, row + rowRepeat);
                rowRepeat = 1;
            }
        }
    }
    if (reader.hasError() && !done)
        return false;
    if (!spreadsheet || !sheetFound)
        return false;
    if (!any)
        m_firstRow = m_lastRow = m_firstColumn = m_lastColumn = 0;
    return true;
}

QByteArray ZExcelFlatSheet::rewritten(const QByteArray &xml, int firstRow, int firstColumn, int lastRow,
                                      int lastColumn) const
{
    using namespace zexcelflatsheet;
    QString quoted = m_name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
    const QString range = quoted + QLatin1Char('.') + cellName(firstRow + 1, firstColumn) + QLatin1Char(':') + quoted
                          + QLatin1Char('.') + cellName(lastRow + 1, lastColumn);
    QByteArray out;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&out);
    int skipDepth = 0;
    bool firstTable = true;
    int tableDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (skipDepth > 0) {
            if (token == QXmlStreamReader::StartElement)
                ++skipDepth;
            else if (token == QXmlStreamReader::EndElement)
                --skipDepth;
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            if (isHeaderOrFooter(reader)) {
                skipDepth = 1;
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
                writer.writeAttribute(declaration.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                                     : QStringLiteral("xmlns:") + declaration.prefix(),
                                      declaration.namespaceUri().toString());
            const bool pageLayout = reader.namespaceUri() == Style && reader.name() == QLatin1String("page-layout-properties");
            const bool table = reader.namespaceUri() == Table && reader.name() == QLatin1String("table");
            if (table)
                ++tableDepth;
            const bool sheet = table && tableDepth == 1 && firstTable;
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (pageLayout && attribute.namespaceUri() == Fo && attribute.name().startsWith(QLatin1String("margin")))
                    continue;
                if (pageLayout && attribute.namespaceUri() == Style && attribute.name().startsWith(QLatin1String("scale-to")))
                    continue;
                if (sheet && attribute.namespaceUri() == Table && attribute.name() == QLatin1String("print-ranges"))
                    continue;
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            if (pageLayout)
                for (const char *side : {"fo:margin-top", "fo:margin-bottom", "fo:margin-left", "fo:margin-right"})
                    writer.writeAttribute(QLatin1String(side), QStringLiteral("0in"));
            if (sheet) {
                writer.writeAttribute(QStringLiteral("table:print-ranges"), range);
                firstTable = false;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (reader.namespaceUri() == Table && reader.name() == QLatin1String("table"))
                --tableDepth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return QByteArray();
    return out;
}
