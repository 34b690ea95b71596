#pragma once

#include <QString>

#include "actions/commands/cmdeffectparams.h"
#include "base/core/zcommandaction.h"
#include "model/effects/zrendereffectobj.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Adds a render effect of a type with a parameter list; built only from a received pack.
class ZV_EXPORT AddEffect : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddEffect, 518)

public:
    explicit AddEffect(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddEffect::m_file), ZCMD::arg(1, &AddEffect::m_type),
                               ZCMD::form<&writeEffectParams, &readEffectParams>(2, &AddEffect::m_params));
    }
    // A type the item shows is switched on (object and engine instance); message 1295.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_type = 0;
    RenderEffectParams m_params;
};

} // namespace ProgramFile
} // namespace CmdImpl
