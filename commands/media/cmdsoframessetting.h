#pragma once

#include "st_soframesmediastru.h"
#include "zcommandaction.h"

class ZMediaItemBase;
class ZSOFramesMediaItem;

namespace CmdImpl {
namespace Media {

// Applies the image-sequence settings with the item's own folder path (the path is host-local)
// and initialises the item again. Runs only where the item exists as an image sequence.
class ZV_EXPORT SOFramesSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 240;
    int type() const override { return TypeId; }

    SOFramesSetting(ZMediaItemBase *item, const st_SOFramesMediaStru &settings);
    explicit SOFramesSetting(const ZDataPack &pack);

    void redo() override;

private:
    ZSOFramesMediaItem *m_item = nullptr;
    st_SOFramesMediaStru m_settings;
};

} // namespace Media
} // namespace CmdImpl
