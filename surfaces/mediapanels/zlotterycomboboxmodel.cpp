#include "surfaces/mediapanels/zlotterycomboboxmodel.h"

#include "kinds/items/arttext/zlotterymediaitem.h"

ZLotteryComboBoxModel::ZLotteryComboBoxModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void ZLotteryComboBoxModel::setLotteryItem(ZLotteryMediaItem *item)
{
    beginResetModel();
    m_item = item;
    m_awards = m_item ? m_item->exportData(false).awards : QVector<LotteryAward>();
    endResetModel();
}

void ZLotteryComboBoxModel::refresh()
{
    const QVector<LotteryAward> awards = m_item ? m_item->exportData(false).awards : QVector<LotteryAward>();
    if (awards.size() != m_awards.size()) {
        beginResetModel();
        m_awards = awards;
        endResetModel();
        return;
    }
    m_awards = awards;
    if (!m_awards.isEmpty())
        emit dataChanged(index(0, 0), index(m_awards.size() - 1, 0));
}

QModelIndex ZLotteryComboBoxModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZLotteryComboBoxModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZLotteryComboBoxModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_item)
        return 0;
    return m_awards.size();
}

int ZLotteryComboBoxModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ZLotteryComboBoxModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_item || index.row() >= m_awards.size())
        return QVariant();
    const LotteryAward &award = m_awards.at(index.row());
    const int remaining = award.places - award.drawn;
    switch (role) {
    case Qt::DisplayRole:
        return award.name + tr("[剩余%1名]").arg(remaining);
    case NameRole:
        return award.name;
    case RemainingRole:
        return remaining;
    default:
        return QVariant();
    }
}
