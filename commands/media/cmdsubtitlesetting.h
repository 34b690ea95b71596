#pragma once

#include "st_subtitlemediastru.h"
#include "zcommandaction.h"

class ZMediaItemBase;
class ZSubtitleMediaItem;

namespace CmdImpl {
namespace Media {

// Hands the scrolling-text settings to the item, then posts 1605 from it. Runs only where the item
// exists as scrolling text.
class ZV_EXPORT SubtitleSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 229;
    int type() const override { return TypeId; }

    SubtitleSetting(ZMediaItemBase *item, const st_SubtitleMediaStru &settings);
    explicit SubtitleSetting(const ZDataPack &pack);

    void redo() override;

private:
    ZSubtitleMediaItem *m_item = nullptr;
    st_SubtitleMediaStru m_settings;
};

} // namespace Media
} // namespace CmdImpl
