#include "actions/commands/cmdeffectupdate.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace Effect {

namespace {
// The file item's refresh of its time-line volume.
constexpr qint64 TimeVolumeChanged = 0x20000;
} // namespace

EffectUpdate::EffectUpdate(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_id);
    const ZDataPack holder = readRecordArg(2);
    if (holder.isValid() && holder.childCount() > 0)
        m_data = holder.child(0);
    addObjectPrecondition(0, m_file);
}

void EffectUpdate::redo()
{
    if (m_file && m_id == VolumeEffect)
        zmsg::post<ZMsg::ProgramFileChanged>(m_file, TimeVolumeChanged, false);
}

} // namespace Effect
} // namespace CmdImpl
