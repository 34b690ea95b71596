#include "kinds/items/numclock/znumclockmediaitem.h"

ZNumClockMediaItem::ZNumClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZClockMediaItem(mediaType, guid, name, parent)
{
    setClockStyle(1);
}

ZNumClockMediaItem::~ZNumClockMediaItem() = default;

st_ClockMediaStru ZNumClockMediaItem::newClockSettings()
{
    st_ClockMediaStru settings;
    settings._bLunarDate = false;
    settings._fmtOfDate = tr("yyyy年MM月dd日");
    settings._fmtOfTime = QStringLiteral(" hh:mm:ss");
    settings.font = QFont(QStringLiteral("微软雅黑"), 40);
    settings._color = QColor(255, 255, 255, 255);
    settings._bkgColor = QColor(0, 0, 0, 0);
    return settings;
}

void ZNumClockMediaItem::paintPicture(QImage &picture) const
{
    paintClock(picture);
}
