#include "cmdaddeffectex.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

AddEffectEx::AddEffectEx(const QString &fileGuid, const ZDataPack &effect)
    : ZCMD::ZCommandBase(TypeId), m_file(fileGuid), m_effect(effect.clone())
{
}

QVariant AddEffectEx::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->placeEffect(m_effect))
        return false;
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
