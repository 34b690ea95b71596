#include "actions/media/cmdmediaviscidity.h"

#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Media {

Viscidity::Viscidity(int mode, const QStringList &nodeGuids, const QString &targetGuid)
    : m_mode(mode), m_nodeGuids(nodeGuids), m_targetGuid(targetGuid)
{
    writeArg(0, m_mode);
    writeStringListArg(1, m_nodeGuids);
    writeArg(2, m_targetGuid);
}

Viscidity::Viscidity(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_mode);
    m_nodeGuids = readStringListArg(1);
    readArg(2, m_targetGuid);
}

void Viscidity::redo()
{
    ZMediaManager::instance()->pasteNodes(m_mode, m_nodeGuids, m_targetGuid);
}

} // namespace Media
} // namespace CmdImpl
