#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include "base/core/zglobal.h"

// The participants of a prize draw as a read-only table: number, name (the file name up to its
// first ".") and the photo's path, or "照片缺失" when the file is no longer in the folder (asked
// at every request). GUI thread.
class ZV_EXPORT ZLotteryPersonModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    ZLotteryPersonModel(const QString &folder, const QStringList &files, QObject *parent = nullptr);

    // Replaces the folder and the file names inside a model reset.
    void resetPersons(const QString &folder, const QStringList &files);
    QString folder() const { return m_folder; }
    QStringList files() const { return m_files; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString m_folder;
    QStringList m_files;
    mutable QStringList m_titles;
};
