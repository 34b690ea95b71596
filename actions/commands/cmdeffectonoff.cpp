#include "actions/commands/cmdeffectonoff.h"

#include "model/show/zprogramfileitembase.h"
#include "model/show/iprogramtimeline.h"

namespace CmdImpl {
namespace Effect {

EffectOnOff::EffectOnOff(ZProgramFileItemBase *file, int id, bool on) : m_file(file), m_id(id), m_on(on)
{
    writeFields(*this);
}

EffectOnOff::EffectOnOff(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void EffectOnOff::redo()
{
    ZProgramFileItemBase *file = m_file;
    ZTimeEffect *effects = file ? file->timeEffect() : nullptr;
    switchFileTimeEffect(effects, m_id, m_on);
}

} // namespace Effect
} // namespace CmdImpl
