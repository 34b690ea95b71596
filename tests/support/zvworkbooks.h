#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zvtest {

// A workbook made at test time: the first sheet's used range starts at (firstRow, firstColumn)
// (0-based), its columns have the widths and its rows the heights given in points, each cell
// holds a number and, when rowColours is not empty, the ground of rowColours[row % size]. A
// second sheet holds one text cell. Written as "<name>.fods" and converted by LibreOffice to
// "<name>.xlsx" in the folder; an empty text, or what went wrong.
struct Workbook
{
    int firstRow = 0;
    int firstColumn = 0;
    QList<double> widths;
    QList<double> heights;
    QStringList rowColours;
};
QString makeWorkbook(const QString &folder, const QString &name, const Workbook &book);
// The workbooks of the names, made as makeWorkbook makes one, by one run of LibreOffice.
QString makeWorkbooks(const QString &folder, const QList<QPair<QString, Workbook>> &books);

} // namespace zvtest
