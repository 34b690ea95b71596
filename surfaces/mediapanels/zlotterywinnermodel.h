#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QVector>

#include "base/core/zglobal.h"
#include "base/core/zlotterywinner.h"

class ZLotteryMediaItem;

// The winners not given up, newest first: award and person's name, and an empty column for the
// give-up button. Role 256 answers the picture file name in storage order.
class ZV_EXPORT ZLotteryWinnerModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int PictureRole = 256;

    explicit ZLotteryWinnerModel(QObject *parent = nullptr);

    // Copies the item's winners that are not given up; null empties the model.
    void setLotteryItem(ZLotteryMediaItem *item);
    ZLotteryMediaItem *lotteryItem() const { return m_item; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The shown name of a picture file name: the part before the first ".".
    static QString personName(const QString &pictureFile);

private:
    QPointer<ZLotteryMediaItem> m_item;
    QVector<LotteryWinner> m_winners;
    const QStringList m_headers;
};
