#include "cmdlineediteffect.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

LineEditEffect::LineEditEffect(const QString &fileGuid, int type, bool lineEdit)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_type(type), m_flag(lineEdit)
{
}

void LineEditEffect::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->lineEditEffect(m_type, m_flag))
        return setResult(false);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
