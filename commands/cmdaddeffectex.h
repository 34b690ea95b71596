#pragma once

#include <QString>
#include <QVariant>

#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Adds a render effect, given as an "effect" pack, to a file item.
class ZV_EXPORT AddEffectEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 519;
    int type() const override { return TypeId; }

    AddEffectEx(const QString &fileGuid, const ZDataPack &effect);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    void redo() override;

private:
    QString m_file;
    ZDataPack m_effect;
};

} // namespace ProgramFile
} // namespace CmdImpl
