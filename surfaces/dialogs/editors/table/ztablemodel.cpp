#include "surfaces/dialogs/editors/table/ztablemodel.h"

#include <QBrush>

ZTableModel::ZTableModel(QObject *parent)
    : QAbstractItemModel(parent)
    , selection(new QItemSelectionModel(this, this))
    , m_headerGradient(QPointF(0, 0), QPointF(0, 30))
{
    m_headerGradient.setColorAt(0, QColor(194, 138, 48));
    m_headerGradient.setColorAt(1, QColor(255, 211, 89));
}

QModelIndex ZTableModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex ZTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZTableModel::rowCount(const QModelIndex &) const
{
    return rows;
}

int ZTableModel::columnCount(const QModelIndex &) const
{
    return columns;
}

QVariant ZTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const auto cell = cells.constFind({index.row(), index.column()});
    if (cell != cells.constEnd()) {
        const auto value = cell->constFind(role);
        if (value != cell->constEnd())
            return *value;
    }
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return QColor(Qt::black);
    case Qt::ForegroundRole:
        return QColor(Qt::white);
    case Qt::FontRole:
        return QFont(tr("宋体"), 12);
    default:
        return QVariant();
    }
}

bool ZTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    cells[{index.row(), index.column()}].insert(role == Qt::EditRole ? int(Qt::DisplayRole) : role, value);
    return false;
}

QVariant ZTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool selected = orientation == Qt::Horizontal ? selection->columnIntersectsSelection(section, QModelIndex())
                                                        : selection->rowIntersectsSelection(section, QModelIndex());
    switch (role) {
    case Qt::DisplayRole:
        return orientation == Qt::Horizontal ? columnLetters(section) : QString::number(section + 1);
    case Qt::BackgroundRole:
        if (selected)
            return orientation == Qt::Horizontal ? QBrush(m_headerGradient) : QBrush(QColor(255, 220, 97));
        return QBrush(QColor(223, 227, 232));
    case Qt::ForegroundRole:
        return QBrush(Qt::black);
    case SelectedSectionRole:
        return selected;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ZTableModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

template <class Move>
void ZTableModel::rebuild(Move move, int rowDelta, int columnDelta)
{
    beginResetModel();
    ZTableCells moved;
    for (auto cell = cells.constBegin(); cell != cells.constEnd(); ++cell) {
        QPair<int, int> key = cell.key();
        if (move(key))
            moved.insert(key, cell.value());
    }
    cells = moved;
    rows += rowDelta;
    columns += columnDelta;
    endResetModel();
}

void ZTableModel::insertRowAt(int row)
{
    rebuild([row](QPair<int, int> &key) { if (key.first >= row) ++key.first; return true; }, 1, 0);
}

void ZTableModel::insertColumnAt(int column)
{
    rebuild([column](QPair<int, int> &key) { if (key.second >= column) ++key.second; return true; }, 0, 1);
}

void ZTableModel::removeRowAt(int row)
{
    rebuild([row](QPair<int, int> &key) {
        if (key.first == row)
            return false;
        if (key.first > row)
            --key.first;
        return true;
    }, -1, 0);
}

void ZTableModel::removeColumnAt(int column)
{
    rebuild([column](QPair<int, int> &key) {
        if (key.second == column)
            return false;
        if (key.second > column)
            --key.second;
        return true;
    }, 0, -1);
}

QString ZTableModel::columnLetters(int column)
{
    qint64 n = column;
    qint64 span = 26;
    int length = 1;
    while (n >= span) {
        n -= span;
        span *= 26;
        ++length;
    }
    QString letters;
    for (int i = 0; i < length; ++i) {
        letters.prepend(QChar('A' + int(n % 26)));
        n /= 26;
    }
    return letters;
}
