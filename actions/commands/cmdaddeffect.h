#pragma once

#include <QString>

#include "base/core/zcommandaction.h"
#include "model/effects/zrendereffectobj.h"

namespace CmdImpl {
namespace ProgramFile {

// Adds a render effect of a type with a parameter list; built only from a received pack.
class ZV_EXPORT AddEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 518;
    int type() const override { return TypeId; }

    explicit AddEffect(const ZDataPack &pack);
    // A type the item shows is switched on (object and engine instance); message 1295.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
    RenderEffectParams m_params;
};

} // namespace ProgramFile
} // namespace CmdImpl
