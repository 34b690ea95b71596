#include "kinds/bridge/cmdofficechangepage.h"

#include "base/core/zobjectref.h"
#include "kinds/bridge/zofficemedia.h"

namespace CmdImpl {
namespace Media {

OfficeChanagePage::OfficeChanagePage(ZMediaItemBase *media, int page)
    : m_media(ZCMD::ZObjectRef<ZOfficeMedia>::naming(media)), m_page(page)
{
    writeFields(*this);
}

OfficeChanagePage::OfficeChanagePage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

ZOfficeMedia *OfficeChanagePage::media() const
{
    return m_media;
}

void OfficeChanagePage::redo()
{
    if (ZOfficeMedia *media = m_media)
        media->gotoPage(m_page);
}

} // namespace Media
} // namespace CmdImpl
