#include "cmdbatchreplacenewcore.h"

#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

BatchReplaceNewCore::BatchReplaceNewCore(const QStringList &fileGuids)
    : ZCMD::ZCommandAction(), m_files(fileGuids)
{
}

void BatchReplaceNewCore::redo()
{
    int replaced = 0;
    for (const QString &guid : m_files) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
        if (file && file->replaceNewCore())
            ++replaced;
    }
    return setResult(replaced);
}

} // namespace ProgramFile
} // namespace CmdImpl
