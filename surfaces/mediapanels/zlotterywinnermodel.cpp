#include "surfaces/mediapanels/zlotterywinnermodel.h"

#include "kinds/items/arttext/zlotterymediaitem.h"

ZLotteryWinnerModel::ZLotteryWinnerModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_headers{tr("中奖奖项"), tr("姓名"), QString()}
{
}

void ZLotteryWinnerModel::setLotteryItem(ZLotteryMediaItem *item)
{
    beginResetModel();
    m_item = item;
    m_winners = item ? item->winnerList(false) : QVector<LotteryWinner>();
    endResetModel();
}

QString ZLotteryWinnerModel::personName(const QString &pictureFile)
{
    return pictureFile.section(QLatin1Char('.'), 0, 0);
}

QModelIndex ZLotteryWinnerModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_winners.size() || column < 0 || column >= m_headers.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZLotteryWinnerModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZLotteryWinnerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_winners.size();
}

int ZLotteryWinnerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant ZLotteryWinnerModel::data(const QModelIndex &index, int role) const
{
    const int n = m_winners.size();
    if (!index.isValid() || index.row() >= n)
        return QVariant();
    if (role == PictureRole)
        return m_winners.at(index.row()).person;
    if (role != Qt::DisplayRole)
        return QVariant();
    const LotteryWinner &shown = m_winners.at(n - 1 - index.row());
    switch (index.column()) {
    case 0:
        return shown.award;
    case 1:
        return personName(shown.person);
    default:
        return QString();
    }
}

QVariant ZLotteryWinnerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}
