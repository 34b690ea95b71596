#include "cmdmodifyeffectex.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &value, const ZDataPack &effect)
    : ZCMD::ZCommandBase(TypeId), m_file(fileGuid), m_value(value), m_effect(effect.clone())
{
}

QVariant ModifyEffectEx::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->changeEffect(m_value, m_effect))
        return false;
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
