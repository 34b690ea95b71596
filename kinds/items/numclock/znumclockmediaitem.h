#pragma once

#include "kinds/items/clock/zclockmediaitem.h"

// A digital clock (0x800): the clock style 1, the picture drawn by the clock's drawing. The only
// clock class that is made. Main thread, except the drawing.
class ZV_EXPORT ZNumClockMediaItem : public ZClockMediaItem
{
    Q_OBJECT

public:
    ZNumClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZNumClockMediaItem() override;

    // What a new clock shows: date and time in white on a transparent ground, 40-point text.
    static st_ClockMediaStru newClockSettings();

    void paintPicture(QImage &picture) const override;
};
