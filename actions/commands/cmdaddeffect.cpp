#include "actions/commands/cmdaddeffect.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

AddEffect::AddEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddEffect::redo()
{
    ZProgramFileItemBase *file = m_file;
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    if (!rect)
        return;
    RenderEffectParams params = m_params;
    if (m_type == CoverEffect)
        file->coverMaskParams(params, QString());
    else if (m_type == MarqueeEffect)
        file->marqueeStripParams(params);
    const bool present = rect->renderEffectObj(m_type) != nullptr;
    ZRenderEffectObj *effect = rect->addRenderEffectObj(m_type, params);
    if (!effect)
        return;
    effect->setEffectEnabled(true);
    // An effect already shown is switched on in the engine too
    if (present)
        rect->setRenderEffectEnabled(m_type, true);
    zmsg::post<ZMsg::EffectAdded>(file, effect->type(), false);
}

} // namespace ProgramFile
} // namespace CmdImpl
