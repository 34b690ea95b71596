#include "actions/commands/cmdeffectonoff.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/iprogramtimeline.h"

namespace CmdImpl {
namespace Effect {

EffectOnOff::EffectOnOff(ZProgramFileItemBase *file, int id, bool on) : m_file(file), m_id(id), m_on(on)
{
    writeObjectArg(0, file);
    writeArg(1, id);
    writeArg(2, on);
    addObjectPrecondition(0, m_file);
}

EffectOnOff::EffectOnOff(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_id);
    readArg(2, m_on);
    addObjectPrecondition(0, m_file);
}

void EffectOnOff::redo()
{
    ZTimeEffect *effects = m_file ? m_file->timeEffect() : nullptr;
    switchFileTimeEffect(effects, m_id, m_on);
}

} // namespace Effect
} // namespace CmdImpl
