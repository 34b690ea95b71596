#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QVector>

#include "base/core/zglobal.h"
#include "base/core/zlotteryaward.h"

class ZUniqueName;

// The awards of a prize draw as an editable table: name, quota ("%1名"), drawn count and the
// cell of the row's delete button. It edits the given vector in place; names stay unique and
// never empty (a refused name is told in a box). GUI thread.
class ZV_EXPORT ZLotteryWardModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    ZLotteryWardModel(QVector<LotteryAward> &awards, QObject *parent = nullptr);

    // Appends {the first free name, quota 1, drawn 0}: 一等奖, 二等奖, ... or, with the setting
    // "Language" at "en", Prize 1, Prize 2, ...
    void appendAward();
    // Removes the award of the row.
    void removeAward(int row);
    // The name appendAward would give now.
    QString nextAwardName() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only: column 0 the trimmed name (empty or another row's name refused), column 1
    // the quota.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVector<LotteryAward> &m_awards;
    ZUniqueName *m_names = nullptr;
    mutable QStringList m_titles;
};
