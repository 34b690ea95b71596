#include "cmdaddeffectex.h"

#include "cmdenableeffect.h"
#include "zcommandmanager.h"
#include "zcommandfactory.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zrenderrectbase.h"
#include "cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
const ZCMD::ZCommandRegistration<AddEffectEx> registrationAddEffectEx(AddEffectEx::TypeId);
}

AddEffectEx::AddEffectEx(const QString &fileGuid, const ZDataPack &effect)
    : m_file(fileGuid), m_effect(effect)
{
    writeArg(0, fileGuid);
    pack().appendChild(effect.clone());
}

AddEffectEx::AddEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    // The effect pack is the command pack's first child
    if (pack.isValid() && pack.childCount() > 0)
        m_effect = pack.child(0);
}

void AddEffectEx::redo()
{
    ZProgramFileItemBase *file = findFileItem(m_file);
    if (!file || !file->renderRect())
        return;
    const int type = m_effect.value(QStringLiteral("type"), 0).toInt();
    if (file->renderRect()->renderEffectObj(type) || !file->placeEffect(m_effect))
        return;
    ZCMD::executeCommand(QSharedPointer<EnableEffect>::create(m_file, type,
                                                              m_effect.value(QStringLiteral("enable"), false).toBool()));
    ZMsgEngine::instance()->postMessageFrom(file, 1295, type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
