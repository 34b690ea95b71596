#include "cmdreplaceend.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

ReplaceEnd::ReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime)
    : ZCMD::ZCommandBase(TypeId), m_oldGuid(oldGuid), m_new(newItem), m_switchTime(switchTime)
{
}

QVariant ReplaceEnd::redo()
{
    if (!m_new)
        return false;
    // A cut: the replaced item leaves at once.
    auto *old = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_oldGuid));
    if (old && old->layer())
        old->layer()->removeFileItem(old, true);
    ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(m_new->program()), true);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
