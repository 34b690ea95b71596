#pragma once

#include "st_boxbodymediastru.h"
#include "zcommandaction.h"

class ZBoxBodyMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Applies the settings to an LED cabinet picture, which takes their size. Runs only where the item
// exists as an LED cabinet picture.
class ZV_EXPORT BoxBodySetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 236;
    int type() const override { return TypeId; }

    BoxBodySetting(ZMediaItemBase *item, const st_BoxBodyMediaStru &settings);
    explicit BoxBodySetting(const ZDataPack &pack);

    void redo() override;
    const st_BoxBodyMediaStru &settings() const { return m_settings; }

private:
    ZBoxBodyMediaItem *m_item = nullptr;
    st_BoxBodyMediaStru m_settings;
};

} // namespace Media
} // namespace CmdImpl
