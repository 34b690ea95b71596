#pragma once

#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a screen-capture item (8) from the settings under the GUID in the group (null: none),
// resolved by a precondition. Packed as settings, GUID, group. Result: the item (QObject*), null
// when the GUID names a live object; a made item is announced with 1612.
class ZV_EXPORT AddScreenShots : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddScreenShots, 213)

public:
    AddScreenShots(const QString &guid, ZMediaGroup *group, const st_ScreenShotMediaStru &settings);
    explicit AddScreenShots(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::record(0, &AddScreenShots::m_settings), ZCMD::arg(1, &AddScreenShots::m_guid),
                               ZCMD::target(2, &AddScreenShots::m_group));
    }

    void redo() override;

private:
    st_ScreenShotMediaStru m_settings;
    QString m_guid;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    // The item the last run made
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
