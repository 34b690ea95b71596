#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "model/project/schedule/st_scheduledtaskrowstru.h"

// The table of the scheduled-command list dialog: six columns (number, content, pre-plan name,
// time, valid date, valid weekdays), centred display texts. Every change resets the model.
// Main thread.
class ZV_EXPORT ZTaskItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ZTaskItemModel(QObject *parent = nullptr);

    // 0 for a valid parent.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // 6; 0 for a valid parent.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void appendRow(const st_ScheduledTaskRowStru &row);
    // An index outside the list: nothing.
    void replaceRow(const st_ScheduledTaskRowStru &row, int index);
    void removeRowAt(int index);
    // A copy; a default row outside the list.
    st_ScheduledTaskRowStru rowAt(int index) const;
    void clearRows();

private:
    QList<st_ScheduledTaskRowStru> m_rows;
};
