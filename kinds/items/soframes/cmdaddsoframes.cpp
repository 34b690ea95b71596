#include "kinds/items/soframes/cmdaddsoframes.h"

#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"

namespace CmdImpl {
namespace Media {

AddSOFrames::AddSOFrames(const QString &guid, const QString &folder, int fps, ZMediaGroup *group)
    : m_folder(folder), m_fps(fps), m_guid(guid), m_group(group)
{
    writeArg(0, m_folder);
    writeArg(1, m_fps);
    writeArg(2, m_guid);
    writeObjectArg(3, group);
    addObjectPrecondition(3, m_group);
}

AddSOFrames::AddSOFrames(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_folder);
    readArg(1, m_fps);
    readArg(2, m_guid);
    addObjectPrecondition(3, m_group);
}

void AddSOFrames::redo()
{
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        registerMadeItem(ZSOFramesMediaItem::create(m_guid, m_folder, m_fps, m_group), false);
}

} // namespace Media
} // namespace CmdImpl
