#include "kinds/items/screenshot/cmdscreenshotssetting.h"

#include "kinds/items/screenshot/zscreenshotmediaitem.h"

namespace CmdImpl {
namespace Media {

ScreenShotsSetting::ScreenShotsSetting(const QString &guid, const st_ScreenShotMediaStru &settings)
    : m_settings(settings), m_capture(ZCMD::ZObjectRef<ZScreenShotMediaItem>::fromGuid(guid))
{
    writeFields(*this);
}

ScreenShotsSetting::ScreenShotsSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ScreenShotsSetting::redo()
{
    ZScreenShotMediaItem *capture = m_capture;
    if (!capture)
        return;
    capture->rename(m_settings.name, true);
    capture->applyCapture(m_settings);
}

} // namespace Media
} // namespace CmdImpl
