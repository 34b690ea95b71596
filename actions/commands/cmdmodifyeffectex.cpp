#include "actions/commands/cmdmodifyeffectex.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "actions/commands/cmdeffectparams.h"

namespace CmdImpl {
namespace ProgramFile {

// The caller keeps its pack: the command holds a copy of its own
ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, const ZDataPack &effect)
    : ModifyEffectEx(fileGuid, maskText, effect.clone(), OwnPack{})
{
}

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, ZDataPack &&effect, OwnPack)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_maskText(maskText),
      m_effect(std::move(effect))
{
    writeFields(*this);
}

ModifyEffectEx::ModifyEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

ZDataPack ModifyEffectEx::sentEffect(const ZDataPack &effect)
{
    // Picture handles of this process are not sent
    if (effect.parent().isValid() || holdsPictureHandles(effect))
        return withoutPictureHandles(effect);
    return effect;
}

void ModifyEffectEx::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file || !file->renderRect())
        return;
    const int type = m_effect.value(QStringLiteral("type"), 0).toInt();
    // The item stores the values; they reach the engine here, a marquee only while its border fits
    if (file->changeEffect(m_maskText, m_effect)) {
        ZRenderEffectObj *effect = file->renderRect()->renderEffectObj(type);
        if (type != MarqueeEffect
            || marqueePushes(effect->getParams(), file->fileInfo()->width, file->fileInfo()->height))
            effect->pushParams();
    }
    zmsg::post<ZMsg::EffectChanged>(file, type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
