#pragma once

#include <QTableView>

#include "base/core/zglobal.h"

// A table view that reports current-cell and current-row changes as signals.
class ZV_EXPORT ZTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit ZTableWidget(QWidget *parent = nullptr);

signals:
    void currentItemChanged(QModelIndex current, QModelIndex previous);
    void currentRowChanged(int newRow, int oldRow);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
