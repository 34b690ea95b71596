#pragma once

#include <QObject>
#include <QPointer>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"

class QPainter;
class ZTimeLine;

// What a row hands to a cell that paints itself.
struct ZTimeCellPaintContext
{
    ZTimeLine *timeLine = nullptr;
    int state = 0; // 1 selected, 2 drop target
    int top = 0;   // y of the cell's top in the row's time part
};

// One thing on a layer row, in program milliseconds: a file, a control or the preview of a
// dragged media item. The row paints it and hit-tests it; moves go through its mirror, which
// runs the commands. Times are bounded to 0 .. 86,400,000 ms. Main thread.
class ZV_EXPORT ZTimeCellItem : public QObject
{
    Q_OBJECT

public:
    static constexpr int DayMs = 86400000;

    ZTimeCellItem(QObject *mirror, ZTimeLayerItem *row, QObject *parent = nullptr);
    ~ZTimeCellItem() override;

    virtual void paint(QPainter &painter, const ZTimeCellPaintContext &context) = 0;
    virtual int startTime() const = 0;
    virtual int duration() const { return 0; }
    // Width in pixels independent of the scale (controls); 0 for cells drawn by their duration.
    virtual int cellWidth() const { return 0; }
    // Start moved, end kept (files only).
    virtual void setBeginTime(int time, bool follow);
    // End moved, start kept (files only).
    virtual void setEndTime(int time);
    virtual void moveTo(int time, bool follow) = 0;
    // Asks the mirror to move the item to the row's layer; the model moves the cell.
    virtual void moveToLayer(ZTimeLayerItem *row) = 0;
    // Stores the last drag step once more with the follow flag cleared.
    virtual void commitPosition() {}
    // What a copy puts on the clipboard.
    virtual ZDataPack cellPack() const = 0;

    int endTime() const { return startTime() + duration(); }
    ZTimeLayerItem *layerItem() const { return m_row; }
    // Leaves the former row's lists for the new row's.
    void setLayerItem(ZTimeLayerItem *row);
    QObject *timeLineObject() const { return m_mirror; }

protected:
    QPointer<QObject> m_mirror;
    QPointer<ZTimeLayerItem> m_row;
};
