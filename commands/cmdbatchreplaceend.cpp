#include "cmdbatchreplaceend.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

BatchReplaceEnd::BatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime,
                                 bool noTransition)
    : ZCMD::ZCommandAction(), m_old(oldGuids), m_new(newGuids), m_switchTime(switchTime),
      m_noTransition(noTransition)
{
}

void BatchReplaceEnd::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    int removed = 0;
    // A cut: the replaced items leave at once.
    for (const QString &guid : m_old) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(registry->find(guid));
        if (file && file->layer() && file->layer()->removeFileItem(file, true))
            ++removed;
    }
    ZProgramItem *program = nullptr;
    for (const QString &guid : m_new) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(registry->find(guid));
        if (file && !program)
            program = file->program();
    }
    ZMsgEngine::instance()->postData(1293, nullptr, false);
    if (!program)
        program = ZProgramManager::instance()->currentProgram();
    ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(program), true);
    return setResult(removed);
}

} // namespace ProgramFile
} // namespace CmdImpl
