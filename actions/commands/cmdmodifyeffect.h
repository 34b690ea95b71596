#pragma once

#include <QString>
#include <QVariant>

#include "actions/commands/cmdeffectparams.h"
#include "base/core/zcommandaction.h"
#include "model/effects/zrendereffectobj.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Changes the parameters of a file item's render effect from a list; built only from a received pack.
class ZV_EXPORT ModifyEffect : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ModifyEffect, 521)

public:
    explicit ModifyEffect(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &ModifyEffect::m_file), ZCMD::arg(1, &ModifyEffect::m_type),
                               ZCMD::form<&writeEffectParams, &readEffectParams>(2, &ModifyEffect::m_params), ZCMD::arg(3, &ModifyEffect::m_maskText));
    }
    // Message 1297 with the type, also when the item lacks the effect.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_type = 0;
    RenderEffectParams m_params;
    QVariant m_maskText;
};

} // namespace ProgramFile
} // namespace CmdImpl
