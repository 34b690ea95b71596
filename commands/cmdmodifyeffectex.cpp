#include "cmdmodifyeffectex.h"

#include "zcommandfactory.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<ModifyEffectEx> registrationModifyEffectEx(ModifyEffectEx::TypeId);
}

ModifyEffectEx::ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, const ZDataPack &effect)
    : m_file(fileGuid), m_maskText(maskText), m_effect(effect)
{
    writeArg(0, fileGuid);
    writeArg(1, maskText);
    pack().appendChild(effect.clone());
}

ModifyEffectEx::ModifyEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    // The effect pack is the command pack's first child
    if (pack.isValid() && pack.childCount() > 0)
        m_effect = pack.child(0);
    if (hasArg(1))
        m_maskText = readArg(1);
}

void ModifyEffectEx::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    const int type = m_effect.value(QStringLiteral("type"), 0).toInt();
    file->changeEffect(m_maskText, m_effect);
    ZMsgEngine::instance()->postMessageFrom(file, 1297, type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
