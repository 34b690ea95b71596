#include "cmdreplaceend.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

ReplaceEnd::ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime)
    : ZCMD::ZCommandAction(), m_oldGuid(oldGuid), m_new(newItem), m_switchTime(switchTime)
{
}

void ReplaceEnd::redo()
{
    if (!m_new)
        return setResult(false);
    // A cut: the replaced item leaves at once.
    auto *old = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_oldGuid));
    if (old && old->layer())
        old->layer()->removeFileItem(old, true);
    ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(m_new->program()), true);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
