#pragma once

#include "kinds/items/playlist/zplaylistrecordcommand.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a play list (0x400) from the settings under the GUID, last in the top-level play-list
// library, after storing the cover in the open project under the GUID; 1612 with the new list.
// Result: the list (QObject*), null when the GUID names a live object or there is no play-list
// library.
class ZV_EXPORT AddPlaylist : public PlaylistRecordCommand
{
    ZV_COMMAND(AddPlaylist, 228)

public:
    // The cover is made here from the settings' members. Main thread.
    AddPlaylist(const QString &guid, const st_PlayListParam &record);
    explicit AddPlaylist(const ZDataPack &pack);

    void redo() override;

    ZMediaItemBase *item() const { return m_item; }

private:
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
