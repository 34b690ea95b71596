#pragma once

#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "base/core/zcommandaction.h"

class ZScreenShotMediaItem;

namespace CmdImpl {
namespace Media {

// Renames the screen-capture item of the GUID to the settings' name (notifying) and hands it the
// capture region, screen index and full-screen flag; nothing for a GUID that names no screen
// capture. Packed as settings, GUID.
class ZV_EXPORT ScreenShotsSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ScreenShotsSetting, 214)

public:
    ScreenShotsSetting(const QString &guid, const st_ScreenShotMediaStru &settings);
    explicit ScreenShotsSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::record(0, &ScreenShotsSetting::m_settings), ZCMD::arg(1, &ScreenShotsSetting::m_capture));
    }

    void redo() override;

private:
    st_ScreenShotMediaStru m_settings;
    ZCMD::ZObjectRef<ZScreenShotMediaItem> m_capture;
};

} // namespace Media
} // namespace CmdImpl
