#pragma once

#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Renames the screen-capture item of the GUID to the settings' name (notifying) and hands it the
// capture region, screen index and full-screen flag; nothing for a GUID that names no screen
// capture. Packed as settings, GUID.
class ZV_EXPORT ScreenShotsSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 214;
    int type() const override { return TypeId; }

    ScreenShotsSetting(const QString &guid, const st_ScreenShotMediaStru &settings);
    explicit ScreenShotsSetting(const ZDataPack &pack);

    void redo() override;

private:
    st_ScreenShotMediaStru m_settings;
    QString m_guid;
};

} // namespace Media
} // namespace CmdImpl
