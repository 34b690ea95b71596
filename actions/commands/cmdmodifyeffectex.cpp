#include "actions/commands/cmdmodifyeffectex.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "actions/commands/cmdeffectparams.h"
#include "actions/commands/cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, const ZDataPack &effect)
    : m_file(fileGuid), m_maskText(maskText), m_effect(effect)
{
    writeArg(0, fileGuid);
    writeArg(1, maskText);
    // Picture handles of this process are not sent
    pack().appendChild(withoutPictureHandles(effect));
}

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, ZDataPack &&effect, OwnPack)
    : m_file(fileGuid), m_maskText(maskText), m_effect(std::move(effect))
{
    writeArg(0, fileGuid);
    writeArg(1, maskText);
    if (m_effect.parent().isValid() || holdsPictureHandles(m_effect))
        pack().appendChild(withoutPictureHandles(m_effect));
    else
        pack().appendChild(m_effect);
}

ModifyEffectEx::ModifyEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    // The effect pack is the command pack's first child
    if (pack.isValid() && pack.childCount() > 0)
        m_effect = withoutPictureHandles(pack.child(0));
    if (hasArg(1))
        m_maskText = readArg(1);
}

void ModifyEffectEx::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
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
