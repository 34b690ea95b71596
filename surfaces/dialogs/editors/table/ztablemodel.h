#pragma once

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLinearGradient>

#include "base/core/zglobal.h"
#include "kinds/items/table/ztabledata.h"

// The sparse cell model of the table editor: cells by (row, column), each a map of values by role;
// the row and column counts and the two default section sizes. The view and the table bytes read
// and write the fields directly.
class ZV_EXPORT ZTableModel : public QAbstractItemModel
{
public:
    enum { AutoLineRole = Qt::UserRole + 1, SelectedSectionRole = Qt::UserRole + 2 };

    explicit ZTableModel(QObject *parent = nullptr);

    // An index for any row and column (no range check).
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // A stored value, else the role's default (font, alignment 132, black, white).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stores the value (EditRole as DisplayRole); answers false and emits nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Column letters and row numbers, the colours marking selected sections, role 258.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Structural edits, each one model reset; cells move with their rows and columns.
    void insertRowAt(int row);
    void insertColumnAt(int column);
    void removeRowAt(int row);
    void removeColumnAt(int column);

    // Spreadsheet name of a zero-based column: 0 "A", 26 "AA", 702 "AAA".
    static QString columnLetters(int column);

    // Model resets around direct changes of the fields.
    void beginChange() { beginResetModel(); }
    void endChange() { endResetModel(); }

    ZTableCells cells;
    QItemSelectionModel *selection = nullptr;
    int rows = ZTableData::DefaultRows;
    int columns = ZTableData::DefaultColumns;
    int defaultColumnWidth = ZTableData::DefaultColumnWidth;
    int defaultRowHeight = ZTableData::DefaultRowHeight;

private:
    template <class Move>
    void rebuild(Move move, int rowDelta, int columnDelta);

    QLinearGradient m_headerGradient;
};
