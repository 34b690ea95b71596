#include "cmdmodifyeffectex.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &value, const ZDataPack &effect)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_value(value), m_effect(effect.clone())
{
}

void ModifyEffectEx::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->changeEffect(m_value, m_effect))
        return setResult(false);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
