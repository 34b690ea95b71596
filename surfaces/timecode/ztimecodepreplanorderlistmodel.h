#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaType>
#include <QPixmap>

#include "model/project/timecode/timecodepreplansorder.h"
#include "base/core/zglobal.h"

// One row of a sequence page: the pre-plan's 48 x 28 thumbnail, its name, its moment, and whether
// it is the pre-plan invoked last.
struct TimecodePrePlanListItem__
{
    QPixmap thumbnail;
    QString name;
    QString time;
    bool playing = false;
};
Q_DECLARE_METATYPE(TimecodePrePlanListItem__)

// The picture fitted to exactly 48 x 28: scaled to cover, centred, the overflow cropped; a null
// picture gives a transparent one.
ZV_EXPORT QPixmap fitThumbnail(const QPixmap &picture);
// The rows of a sequence's entries (thumbnails of the registered pre-plans).
ZV_EXPORT QList<TimecodePrePlanListItem__> genListViewModelData(const TimeCodePreplansOrder__ &order);

// The rows of one sequence page; the display role gives a row as TimecodePrePlanListItem__.
// Main thread.
class ZV_EXPORT ZTimecodePrePlanOrderListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces the rows; the caller resets the model.
    void setItems(const QList<TimecodePrePlanListItem__> &items) { m_items = items; }
    QList<TimecodePrePlanListItem__> items() const { return m_items; }
    // Marks that row alone as playing; another row is logged and changes nothing.
    void setModelPlayingIndex(int row);
    // The first playing row, or an empty one.
    TimecodePrePlanListItem__ playingItem() const;
    int playingRow() const;
    void clearPlaying();
    // Marks the first row of the same name and time as playing.
    void markPlaying(const TimecodePrePlanListItem__ &item);
    // Resets the model after a change of the rows.
    void refresh();

private:
    QList<TimecodePrePlanListItem__> m_items;
};
