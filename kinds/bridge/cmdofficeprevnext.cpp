#include "kinds/bridge/cmdofficeprevnext.h"

#include "base/core/zcommandmanager.h"
#include "base/core/zobjectref.h"
#include "kinds/bridge/zofficemedia.h"

namespace CmdImpl {
namespace Media {

OfficePrevNext::OfficePrevNext(ZMediaItemBase *media, int previous)
    : m_media(ZCMD::ZObjectRef<ZOfficeMedia>::naming(media)), m_previous(previous)
{
    writeFields(*this);
}

OfficePrevNext::OfficePrevNext(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void OfficePrevNext::redo()
{
    ZOfficeMedia *media = m_media;
    if (!media)
        return;
    if (m_previous == 1)
        media->prevPage();
    else
        media->nextPage();
}

void OfficePrevNext::turnPages(const QList<ZMediaItemBase *> &items, bool previous)
{
    for (ZMediaItemBase *item : items)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new OfficePrevNext(item, previous ? 1 : 0)));
}

} // namespace Media
} // namespace CmdImpl
