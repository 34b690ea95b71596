#include "actions/media/cmdmediaviscidity.h"

#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Media {

Viscidity::Viscidity(int mode, const QStringList &nodeGuids, const QString &targetGuid)
    : m_mode(mode), m_nodeGuids(nodeGuids), m_targetGuid(targetGuid)
{
    writeFields(*this);
}

Viscidity::Viscidity(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Viscidity::redo()
{
    ZMediaManager::instance()->pasteNodes(m_mode, m_nodeGuids, m_targetGuid);
}

} // namespace Media
} // namespace CmdImpl
