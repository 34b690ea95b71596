#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The first sheet of a flat OpenDocument spreadsheet (.fods) as LibreOffice writes it for a
// workbook: its name, the used range (the cells that hold something) and the widths of its
// columns and heights of its rows in points. rewritten() gives the document again with page
// margins 0, no headers or footers and the print range of the first sheet set.
class ZExcelFlatSheet
{
public:
    // False when the text is no spreadsheet or has no sheet.
    bool read(const QByteArray &xml);

    QString sheetName() const { return m_name; }
    // The used range, 0-based and inclusive; A1 alone for a sheet without content.
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    int firstColumn() const { return m_firstColumn; }
    int lastColumn() const { return m_lastColumn; }
    // Sizes in points, whole twentieths as the office suite keeps them.
    double columnWidth(int column) const;
    double rowHeight(int row) const;

    // The document with the first sheet's print range set to the cells from (firstRow,
    // firstColumn) to (lastRow, lastColumn); empty when the text does not read.
    QByteArray rewritten(const QByteArray &xml, int firstRow, int firstColumn, int lastRow, int lastColumn) const;

    // A length of the document ("0.6665in", "48pt", "1.69cm", "16.9mm") in points, rounded to
    // whole twentieths of a point; -1 for what is not a length.
    static double points(const QString &length);
    // The cell's name, "A1" for (1, 0): the row number and the column index from 0 (A .. Z, AA ..).
    static QString cellName(int row, int column);

private:
    struct Run
    {
        int start = 0;
        int count = 0;
        double size = 0;
    };
    static double sizeAt(const QVector<Run> &runs, int index, double fallback);

    QString m_name;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_firstColumn = 0;
    int m_lastColumn = 0;
    QVector<Run> m_columns;
    QVector<Run> m_rows;
    double m_defaultRow = 12.8;
    double m_defaultColumn = 64.0;
};
