#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include "zglobal.h"

class QSpinBox;
class QTableWidget;

// The editor of the table media: the table's cells (texts edited in the grid), its row and column
// counts, sizes, colours and merged spans, read from and written to the table bytes, and its
// picture. The widget lives on the GUI thread; renderTable builds no widget and runs on any thread.
class ZV_EXPORT ZTableForm : public QWidget
{
    Q_OBJECT

public:
    // Empty bytes: 10 rows, 8 columns, rows 30 and columns 80 pixels, white grid, black
    // background, white text. Bytes that end early keep what was read.
    explicit ZTableForm(const QByteArray &data, QWidget *parent = nullptr);
    ~ZTableForm() override;

    // The table as edited, in the table bytes' layout (the bytes the constructor takes).
    QByteArray tableData() const;
    // The whole table as edited, one pixel wider and higher than its rows and columns.
    QImage renderImage() const;
    // The picture of the bytes.
    static QImage renderTable(const QByteArray &data);

    int rowCount() const;
    int columnCount() const;
    // The grid the cell texts are edited in, and the two count fields.
    QTableWidget *tableView() const { return m_view; }
    QSpinBox *rowBox() const { return m_rows; }
    QSpinBox *columnBox() const { return m_columns; }

    // The table without widgets: what the bytes hold.
    struct Table
    {
        Table();
        void read(const QByteArray &data);
        QByteArray write() const;
        QImage render() const;
        // The span whose top-left cell this is, or a one-cell rectangle (x column, y row).
        QRect spanAt(int row, int column) const;
        bool coveredBySpan(int row, int column) const;

        QMap<QPair<int, int>, QMap<int, QVariant>> cells;
        QList<int> rowHeights;
        QList<int> columnWidths;
        int defaultRowHeight;
        int defaultColumnWidth;
        QColor borderColor = Qt::white;
        QColor backgroundColor = Qt::black;
        QColor fontColor = Qt::white;
        QList<QRect> spans;
    };

private:
    void showTable();
    void resizeTable();
    // The table with the grid's counts and texts.
    Table edited() const;

    Table m_table;
    QTableWidget *m_view = nullptr;
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
};
