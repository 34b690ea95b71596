#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZOfficeMedia;

namespace CmdImpl {
namespace Media {

// Makes an office document show a page (from 0); nothing for a page it does not hold. Runs only
// where the item exists as an office document.
class ZV_EXPORT OfficeChanagePage : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OfficeChanagePage, 242)

public:
    OfficeChanagePage(ZMediaItemBase *media, int page);
    explicit OfficeChanagePage(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &OfficeChanagePage::m_media), ZCMD::arg(1, &OfficeChanagePage::m_page));
    }

    void redo() override;
    ZOfficeMedia *media() const;
    int page() const { return m_page; }

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZOfficeMedia> m_media;
    int m_page = 0;
};

} // namespace Media
} // namespace CmdImpl
