#include "kinds/bridge/cmdofficeprevnext.h"

#include "base/core/zcommandmanager.h"
#include "kinds/bridge/zofficemedia.h"

namespace CmdImpl {
namespace Media {

OfficePrevNext::OfficePrevNext(ZMediaItemBase *media, int previous)
    : m_media(qobject_cast<ZOfficeMedia *>(media)), m_previous(previous)
{
    writeObjectArg(0, media);
    writeArg(1, m_previous);
    addObjectPrecondition(0, m_media);
}

OfficePrevNext::OfficePrevNext(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_previous);
    addObjectPrecondition(0, m_media);
}

void OfficePrevNext::redo()
{
    if (!m_media)
        return;
    if (m_previous == 1)
        m_media->prevPage();
    else
        m_media->nextPage();
}

void OfficePrevNext::turnPages(const QList<ZMediaItemBase *> &items, bool previous)
{
    for (ZMediaItemBase *item : items)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new OfficePrevNext(item, previous ? 1 : 0)));
}

} // namespace Media
} // namespace CmdImpl
