#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QVector>

#include "base/core/zlotteryaward.h"

#include "base/core/zglobal.h"

class ZLotteryMediaItem;

// The awards of a prize draw for the award combo box: "name[剩余n名]", the name at role 257 and
// the places left at role 258. Shows the item's awards as last counted; empty while there is no item.
class ZV_EXPORT ZLotteryComboBoxModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int NameRole = 257;
    static constexpr int RemainingRole = 258;

    explicit ZLotteryComboBoxModel(QObject *parent = nullptr);

    // Recounts the item's awards without a running draw and shows them; null empties the model.
    void setLotteryItem(ZLotteryMediaItem *item);
    // Recounts the item's awards again; the rows stay when their number does.
    void refresh();
    ZLotteryMediaItem *lotteryItem() const { return m_item; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPointer<ZLotteryMediaItem> m_item;
    QVector<LotteryAward> m_awards;
};
