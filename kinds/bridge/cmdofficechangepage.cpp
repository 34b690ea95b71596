#include "kinds/bridge/cmdofficechangepage.h"

#include "kinds/bridge/zofficemedia.h"

namespace CmdImpl {
namespace Media {

OfficeChanagePage::OfficeChanagePage(ZMediaItemBase *media, int page)
    : m_media(qobject_cast<ZOfficeMedia *>(media)), m_page(page)
{
    writeObjectArg(0, media);
    writeArg(1, m_page);
    addObjectPrecondition(0, m_media);
}

OfficeChanagePage::OfficeChanagePage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_page);
    addObjectPrecondition(0, m_media);
}

void OfficeChanagePage::redo()
{
    if (m_media)
        m_media->gotoPage(m_page);
}

} // namespace Media
} // namespace CmdImpl
