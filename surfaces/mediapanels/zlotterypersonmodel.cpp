#include "surfaces/mediapanels/zlotterypersonmodel.h"

#include <QBrush>
#include <QDir>
#include <QFileInfo>

ZLotteryPersonModel::ZLotteryPersonModel(const QString &folder, const QStringList &files, QObject *parent)
    : QAbstractItemModel(parent), m_folder(folder), m_files(files)
{
}

void ZLotteryPersonModel::resetPersons(const QString &folder, const QStringList &files)
{
    beginResetModel();
    m_folder = folder;
    m_files = files;
    endResetModel();
}

QModelIndex ZLotteryPersonModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_files.size() || column < 0 || column >= 3)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZLotteryPersonModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZLotteryPersonModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_files.size();
}

int ZLotteryPersonModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ZLotteryPersonModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return QVariant();
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::white);
    if (role != Qt::DisplayRole)
        return QVariant();
    const QString &file = m_files.at(index.row());
    switch (index.column()) {
    case 0:
        return index.row() + 1;
    case 1: {
        const int dot = file.indexOf(QLatin1Char('.'));
        return dot < 0 ? file : file.left(dot);
    }
    case 2: {
        const QString path = QDir(m_folder).filePath(file);
        if (!m_folder.isEmpty() && QFileInfo(path).isFile())
            return path;
        return tr("照片缺失");
    }
    default:
        return QVariant();
    }
}

QVariant ZLotteryPersonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (m_titles.isEmpty())
        m_titles = QStringList{tr("编号"), tr("姓名"), tr("图片")};
    return m_titles.value(section);
}
