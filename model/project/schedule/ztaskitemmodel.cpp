#include "model/project/schedule/ztaskitemmodel.h"

ZTaskItemModel::ZTaskItemModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int ZTaskItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ZTaskItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant ZTaskItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const st_ScheduledTaskRowStru &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return QString::number(index.row() + 1);
    case 1: return tr(row.content.toUtf8().constData());
    case 2: return tr(row.name.toUtf8().constData());
    case 3: return row.time;
    case 4: return row.dateLimit ? row.startDate : tr("无日期限制");
    case 5: return row.weekLimit ? row.weekdayText : tr("无星期限制");
    default: return QVariant();
    }
}

QVariant ZTaskItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("序号");
    case 1: return tr("指定内容");
    case 2: return tr("节目名称");
    case 3: return tr("执行时间");
    case 4: return tr("有效日期");
    case 5: return tr("有效星期");
    default: return QVariant();
    }
}

void ZTaskItemModel::appendRow(const st_ScheduledTaskRowStru &row)
{
    beginResetModel();
    m_rows.append(row);
    endResetModel();
}

void ZTaskItemModel::replaceRow(const st_ScheduledTaskRowStru &row, int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginResetModel();
    m_rows[index] = row;
    endResetModel();
}

void ZTaskItemModel::removeRowAt(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    beginResetModel();
    m_rows.removeAt(index);
    endResetModel();
}

st_ScheduledTaskRowStru ZTaskItemModel::rowAt(int index) const
{
    return m_rows.value(index);
}

void ZTaskItemModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
