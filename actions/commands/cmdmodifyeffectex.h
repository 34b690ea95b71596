#pragma once

#include <QString>
#include <QVariant>

#include "actions/commands/cmdeffectparams.h"
#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Changes the parameters of a file item's render effect from an "effect" pack; the mask text serves the cover effect.
class ZV_EXPORT ModifyEffectEx : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ModifyEffectEx, 522)

public:
    ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, const ZDataPack &effect);
    // The same with a pack made for this command alone, which nothing else holds or changes: the
    // command keeps it as it is unless it carries picture handles or has a parent (then a copy).
    struct OwnPack
    {
    };
    ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, ZDataPack &&effect, OwnPack);
    explicit ModifyEffectEx(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = ModifyEffectEx;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_file), ZCMD::arg(1, &C::m_maskText),
                               ZCMD::childVia<&C::sentEffect, &withoutPictureHandles>(0, &C::m_effect));
    }
    QString fileGuid() const { return m_file.guid(); }
    // Message 1297 with the type, also when the item lacks the effect.
    void redo() override;

private:
    // The effect pack as it is sent: the command's own pack as it is, unless it carries picture
    // handles of this process or has a parent elsewhere (then a copy without the handles)
    static ZDataPack sentEffect(const ZDataPack &effect);

    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    QVariant m_maskText;
    ZDataPack m_effect = ZDataPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
