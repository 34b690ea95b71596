#include "actions/commands/cmdmodifyeffect.h"

#include "actions/commands/cmdeffectparams.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

ModifyEffect::ModifyEffect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ModifyEffect::redo()
{
    ZProgramFileItemBase *file = m_file;
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    if (!rect)
        return;
    RenderEffectParams params = m_params;
    bool push = true;
    if (m_type == CoverEffect) {
        file->coverMaskParams(params, m_maskText.toString());
    } else if (m_type == MarqueeEffect) {
        file->marqueeStripParams(params);
        push = marqueePushes(params, file->fileInfo()->width, file->fileInfo()->height);
    }
    // The object keeps the values also when they are not pushed to its engine instance
    if (ZRenderEffectObj *effect = rect->renderEffectObj(m_type))
        effect->setParams(params, push);
    zmsg::post<ZMsg::EffectChanged>(file, m_type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
