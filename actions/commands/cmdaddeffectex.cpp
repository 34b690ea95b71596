#include "actions/commands/cmdaddeffectex.h"

#include "actions/commands/cmdenableeffect.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "actions/commands/cmdeffectparams.h"
#include "actions/commands/cmdfilelookup.h"

namespace CmdImpl {
namespace ProgramFile {

AddEffectEx::AddEffectEx(const QString &fileGuid, const ZDataPack &effect)
    : m_file(fileGuid), m_effect(effect)
{
    writeArg(0, fileGuid);
    // Picture handles of this process are not sent
    pack().appendChild(withoutPictureHandles(effect));
}

AddEffectEx::AddEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_file);
    // The effect pack is the command pack's first child
    if (pack.isValid() && pack.childCount() > 0)
        m_effect = withoutPictureHandles(pack.child(0));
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
    zmsg::post<ZMsg::EffectAdded>(file, type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
