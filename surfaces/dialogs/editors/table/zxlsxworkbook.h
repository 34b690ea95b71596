#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include "base/core/zglobal.h"

// An .xlsx workbook read by its own parts (zip entries of at most 64 MiB, XML by
// QXmlStreamReader): the sheet names, and a sheet's used range as displayed texts (shared
// strings, inline strings, cached formula results, numbers, booleans) with its merged cells.
// No widgets; any thread.
class ZV_EXPORT ZXlsxWorkbook
{
public:
    static constexpr qint64 MaxEntryBytes = 64 * 1024 * 1024;

    struct Sheet
    {
        // The used range's cells by (row, column) from its top-left cell, and its size
        QMap<QPair<int, int>, QString> texts;
        int rows = 0;
        int columns = 0;
        // Merged cells (x column, y row) relative to the used range
        QList<QRect> merges;
        // HTML of one table of the range: texts and merges as row and column spans
        QString html() const;
        // Characters of all texts
        qint64 textSize() const;
    };

    // False when the file is no readable workbook.
    bool open(const QString &path);
    QStringList sheetNames() const { return m_names; }
    // Reads a sheet (0-based); false when it cannot be read. A used range of more than maxCells
    // cells stops the read and sets tooLarge.
    bool readSheet(int index, int maxCells, Sheet &sheet, bool *tooLarge = nullptr) const;

    // Column number of a reference such as "AB12" (0-based), its row, false for a bad reference.
    static bool parseReference(const QString &reference, int &row, int &column);

private:
    bool entry(const QString &name, QByteArray &bytes) const;

    QString m_path;
    QStringList m_names;
    QStringList m_sheetFiles;
    QStringList m_sharedStrings;
};
