#pragma once

#include "st_subtitlemediastru.h"
#include "zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a scrolling-text item (0x10) from the settings under the GUID in the group (null: none),
// resolved by a precondition. Result: the item (QObject*), null when the GUID names a live
// object; a made item is announced with 1612.
class ZV_EXPORT AddSubtitle : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 220;
    int type() const override { return TypeId; }

    AddSubtitle(const QString &guid, ZMediaGroup *group, const st_SubtitleMediaStru &settings);
    explicit AddSubtitle(const ZDataPack &pack);

    void redo() override;
    ZMediaItemBase *item() const { return m_item; }
    const st_SubtitleMediaStru &settings() const { return m_settings; }

private:
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    st_SubtitleMediaStru m_settings;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
