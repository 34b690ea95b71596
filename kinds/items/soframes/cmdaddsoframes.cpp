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
    writeFields(*this);
}

AddSOFrames::AddSOFrames(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddSOFrames::redo()
{
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        registerMadeItem(ZSOFramesMediaItem::create(m_guid, m_folder, m_fps, m_group), false);
}

} // namespace Media
} // namespace CmdImpl
