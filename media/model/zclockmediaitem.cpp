#include "zclockmediaitem.h"

void ZClockMediaItem::applySettings(const st_ClockMediaStru &settings)
{
    m_settings = settings;
    loadThumbnail();
}
