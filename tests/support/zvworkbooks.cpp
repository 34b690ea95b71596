#include "zvworkbooks.h"

#include <QDir>
#include <QFile>

#include "zvofficedocs.h"

namespace zvworkbooks {
QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 10);
}

QByteArray flatSheet(const zvtest::Workbook &book)
{
    QByteArray styles;
    QByteArray columns;
    if (book.firstColumn > 0)
        columns += "<table:table-column table:number-columns-repeated=\"" + QByteArray::number(book.firstColumn) + "\"/>";
    for (int c = 0; c < book.widths.size(); ++c) {
        styles += "<style:style style:name=\"co" + QByteArray::number(c)
                  + "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\""
                  + number(book.widths.at(c)) + "pt\"/></style:style>\n";
        columns += "<table:table-column table:style-name=\"co" + QByteArray::number(c) + "\"/>";
    }
    for (int i = 0; i < book.rowColours.size(); ++i)
        styles += "<style:style style:name=\"ce" + QByteArray::number(i)
                  + "\" style:family=\"table-cell\"><style:table-cell-properties fo:background-color=\""
                  + book.rowColours.at(i).toLatin1() + "\"/></style:style>\n";
    QByteArray rows;
    if (book.firstRow > 0)
        rows += "<table:table-row table:number-rows-repeated=\"" + QByteArray::number(book.firstRow)
                + "\"><table:table-cell/></table:table-row>\n";
    for (int r = 0; r < book.heights.size(); ++r) {
        styles += "<style:style style:name=\"ro" + QByteArray::number(r)
                  + "\" style:family=\"table-row\"><style:table-row-properties style:row-height=\""
                  + number(book.heights.at(r)) + "pt\" style:use-optimal-row-height=\"false\"/></style:style>\n";
        rows += "<table:table-row table:style-name=\"ro" + QByteArray::number(r) + "\">";
        if (book.firstColumn > 0)
            rows += "<table:table-cell table:number-columns-repeated=\"" + QByteArray::number(book.firstColumn) + "\"/>";
        for (int c = 0; c < book.widths.size(); ++c) {
            const QByteArray value = QByteArray::number(r * book.widths.size() + c);
            const QByteArray style = book.rowColours.isEmpty()
                                         ? QByteArray()
                                         : " table:style-name=\"ce" + QByteArray::number(r % book.rowColours.size()) + "\"";
            rows += "<table:table-cell" + style + " office:value-type=\"float\" office:value=\"" + value + "\"><text:p>"
                    + value + "</text:p></table:table-cell>";
        }
        rows += "</table:table-row>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
           "<office:automatic-styles>\n"
           + styles
           + "</office:automatic-styles>\n<office:body><office:spreadsheet>\n<table:table table:name=\"Sheet1\">"
           + columns + "\n" + rows
           + "</table:table>\n<table:table table:name=\"Second\"><table:table-row><table:table-cell "
             "office:value-type=\"string\"><text:p>second</text:p></table:table-cell></table:table-row></table:table>\n"
             "</office:spreadsheet></office:body></office:document>\n";
}
} // namespace zvworkbooks

QString zvtest::makeWorkbook(const QString &folder, const QString &name, const Workbook &book)
{
    return makeWorkbooks(folder, {{name, book}});
}

QString zvtest::makeWorkbooks(const QString &folder, const QList<QPair<QString, Workbook>> &books)
{
    QDir().mkpath(folder);
    QStringList args{QStringLiteral("--convert-to"), QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("--outdir"), folder};
    for (const auto &one : books) {
        QFile flat(QDir(folder).filePath(one.first + QStringLiteral(".fods")));
        if (!flat.open(QIODevice::WriteOnly) || flat.write(zvworkbooks::flatSheet(one.second)) < 0)
            return QStringLiteral("cannot write %1").arg(flat.fileName());
        args << flat.fileName();
    }
    // One LibreOffice start (and profile) for all of them
    const QString profile = QDir(folder).filePath(QStringLiteral(".soffice-profile"));
    QString error = runSoffice(profile, args);
    QDir(profile).removeRecursively();
    for (const auto &one : books)
        if (error.isEmpty() && !QFile::exists(QDir(folder).filePath(one.first + QStringLiteral(".xlsx"))))
            error = QStringLiteral("LibreOffice made no %1.xlsx").arg(one.first);
    return error;
}
