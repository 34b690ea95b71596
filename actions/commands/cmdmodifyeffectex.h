#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Changes the parameters of a file item's render effect from an "effect" pack; the mask text serves the cover effect.
class ZV_EXPORT ModifyEffectEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 522;
    int type() const override { return TypeId; }

    ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, const ZDataPack &effect);
    // The same with a pack made for this command alone, which nothing else holds or changes: the
    // command keeps it as it is unless it carries picture handles or has a parent (then a copy).
    struct OwnPack
    {
    };
    ModifyEffectEx(const QString &fileGuid, const QVariant &maskText, ZDataPack &&effect, OwnPack);
    explicit ModifyEffectEx(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    // Message 1297 with the type, also when the item lacks the effect.
    void redo() override;

private:
    QString m_file;
    QVariant m_maskText;
    ZDataPack m_effect = ZDataPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
