#pragma once

#include "surfaces/timeline/widgets/ztimecellitem.h"

class ZTimeLineControl;

// The cell of a control item: an icon square and its name at the control's time.
class ZV_EXPORT ZTimeControlItem : public ZTimeCellItem
{
    Q_OBJECT

public:
    ZTimeControlItem(ZTimeLineControl *control, ZTimeLayerItem *row, QObject *parent = nullptr);

    ZTimeLineControl *control() const;

    void paint(QPainter &painter, const ZTimeCellPaintContext &context) override;
    int startTime() const override;
    int cellWidth() const override;
    void moveTo(int time, bool follow) override;
    void moveToLayer(ZTimeLayerItem *row) override;
    ZDataPack cellPack() const override;
};
