#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Adds a render effect given as an "effect" pack to a file item and files the pack under its "Effects".
class ZV_EXPORT AddEffectEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 519;
    int type() const override { return TypeId; }

    AddEffectEx(const QString &fileGuid, const ZDataPack &effect);
    explicit AddEffectEx(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    // Nothing when the item already shows the type; message 1295 with the type.
    void redo() override;

private:
    QString m_file;
    ZDataPack m_effect = ZDataPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
