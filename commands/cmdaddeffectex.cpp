#include "cmdaddeffectex.h"

#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace ProgramFile {

AddEffectEx::AddEffectEx(const QString &fileGuid, const ZDataPack &effect)
    : ZCMD::ZCommandAction(), m_file(fileGuid), m_effect(effect.clone())
{
}

void AddEffectEx::redo()
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(m_file));
    if (!file || !file->placeEffect(m_effect))
        return setResult(false);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, m_file, false);
    return setResult(true);
}

} // namespace ProgramFile
} // namespace CmdImpl
