#pragma once

#include "kinds/items/playlist/zplaylistrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Stores the cover in the open project under the GUID, then rebuilds the play list of the GUID
// from the settings; nothing when the GUID names no play list.
class ZV_EXPORT PlaylistSetting : public PlaylistRecordCommand
{
    ZV_COMMAND(PlaylistSetting, 253)

public:
    // The cover is made here from the settings' members. Main thread.
    PlaylistSetting(const QString &guid, const st_PlayListParam &record);
    explicit PlaylistSetting(const ZDataPack &pack);

    void redo() override;
};

} // namespace Media
} // namespace CmdImpl
