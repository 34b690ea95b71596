#include "cmdofficechangepage.h"

#include "zofficemedia.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

OfficeChanagePage::OfficeChanagePage(ZMediaItemBase *media, int page)
    : ZCMD::ZCommandAction(), m_media(media ? media->guid() : QString()), m_page(page)
{
}

void OfficeChanagePage::redo()
{
    auto *office = dynamic_cast<ZOfficeMedia *>(ZSafeObjectRegistry::instance()->find(m_media));
    if (!office || m_page < 0 || m_page >= office->pageCount())
        return setResult(false);
    office->setCurrentPageIndex(m_page);
    return setResult(true);
}

} // namespace Media
} // namespace CmdImpl
