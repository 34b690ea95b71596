#include "surfaces/mediapanels/zlotterywardmodel.h"

#include <QBrush>

#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/zuniquename.h"

ZLotteryWardModel::ZLotteryWardModel(QVector<LotteryAward> &awards, QObject *parent)
    : QAbstractItemModel(parent), m_awards(awards)
{
    const auto taken = [this](const QString &name) {
        for (const LotteryAward &award : m_awards) {
            if (award.name == name)
                return true;
        }
        return false;
    };
    if (ZConfiger::instance()->getConfigString(QStringLiteral("Language")) == QLatin1String("en")) {
        m_names = new ZUniqueName(QStringLiteral("Prize"), taken, QStringLiteral("%1 %2"), this);
    } else {
        m_names = new ZUniqueName(tr("等奖"), taken, QStringLiteral("%2%1"), this);
        m_names->useChineseNumerals();
    }
}

QString ZLotteryWardModel::nextAwardName() const
{
    return m_names->uniqueName();
}

void ZLotteryWardModel::appendAward()
{
    LotteryAward award;
    award.name = nextAwardName();
    award.places = 1;
    award.drawn = 0;
    beginInsertRows(QModelIndex(), m_awards.size(), m_awards.size());
    m_awards.append(award);
    endInsertRows();
}

void ZLotteryWardModel::removeAward(int row)
{
    if (row < 0 || row >= m_awards.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_awards.remove(row);
    endRemoveRows();
}

QModelIndex ZLotteryWardModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_awards.size() || column < 0 || column >= 4)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex ZLotteryWardModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZLotteryWardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_awards.size();
}

int ZLotteryWardModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ZLotteryWardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_awards.size())
        return QVariant();
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::white);
    const LotteryAward &award = m_awards.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return award.name;
        case 1:
            return QString::number(award.places) + tr("名");
        case 2:
            return award.drawn;
        default:
            return QVariant();
        }
    }
    if (role == Qt::EditRole) {
        if (index.column() == 0)
            return award.name;
        if (index.column() == 1)
            return award.places;
    }
    return QVariant();
}

bool ZLotteryWardModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_awards.size())
        return false;
    LotteryAward &award = m_awards[index.row()];
    if (index.column() == 0) {
        const QString name = value.toString().trimmed();
        if (name.isEmpty()) {
            ZTipDlg::information(nullptr, tr("提示"), tr("奖项名称不能为空！"), ZTipDlg::Ok);
            return false;
        }
        for (int row = 0; row < m_awards.size(); ++row) {
            if (row != index.row() && m_awards.at(row).name == name) {
                ZTipDlg::information(nullptr, tr("提示"), tr("奖项名称不能重复！"), ZTipDlg::Ok);
                return false;
            }
        }
        award.name = name;
        return true;
    }
    if (index.column() == 1) {
        award.places = value.toInt();
        return true;
    }
    return false;
}

QVariant ZLotteryWardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (m_titles.isEmpty())
        m_titles = QStringList{tr("奖项名称"), tr("名额"), tr("已抽取"), tr("操作")};
    return m_titles.value(section);
}

Qt::ItemFlags ZLotteryWardModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() <= 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}
