#include "actions/commands/cmdaddeffectex.h"

#include "actions/commands/cmdenableeffect.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "actions/commands/cmdeffectparams.h"

namespace CmdImpl {
namespace ProgramFile {

AddEffectEx::AddEffectEx(const QString &fileGuid, const ZDataPack &effect)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_effect(effect)
{
    writeFields(*this);
}

AddEffectEx::AddEffectEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddEffectEx::writeEffect(ZDataPack &pack, int index, const ZDataPack &effect)
{
    Q_UNUSED(index)
    // Picture handles of this process are not sent
    pack.appendChild(withoutPictureHandles(effect));
}

void AddEffectEx::readEffect(const ZDataPack &pack, int index, ZDataPack &effect)
{
    if (pack.isValid() && index < pack.childCount())
        effect = withoutPictureHandles(pack.child(index));
}

void AddEffectEx::redo()
{
    ZProgramFileItemBase *file = m_file;
    if (!file || !file->renderRect())
        return;
    const int type = m_effect.value(QStringLiteral("type"), 0).toInt();
    if (file->renderRect()->renderEffectObj(type) || !file->placeEffect(m_effect))
        return;
    ZCMD::executeCommand(QSharedPointer<EnableEffect>::create(m_file.guid(), type,
                                                              m_effect.value(QStringLiteral("enable"), false).toBool()));
    zmsg::post<ZMsg::EffectAdded>(file, type, false);
}

} // namespace ProgramFile
} // namespace CmdImpl
