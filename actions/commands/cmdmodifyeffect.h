#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "model/effects/zrendereffectobj.h"

namespace CmdImpl {
namespace ProgramFile {

// Changes the parameters of a file item's render effect from a list; built only from a received pack.
class ZV_EXPORT ModifyEffect : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 521;
    int type() const override { return TypeId; }

    explicit ModifyEffect(const ZDataPack &pack);
    // Message 1297 with the type, also when the item lacks the effect.
    void redo() override;

private:
    QString m_file;
    int m_type = 0;
    RenderEffectParams m_params;
    QVariant m_maskText;
};

} // namespace ProgramFile
} // namespace CmdImpl
