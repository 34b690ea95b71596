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
    readFields(*this);
}

void EffectUpdate::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (file && m_id == VolumeEffect)
        zmsg::post<ZMsg::ProgramFileChanged>(file, TimeVolumeChanged, false);
}

} // namespace Effect
} // namespace CmdImpl
