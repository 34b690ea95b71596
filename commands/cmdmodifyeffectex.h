#pragma once

#include <QString>
#include <QVariant>

#include "zcommandaction.h"
#include "zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Changes the parameters of a file item's render effect; the value is the mask text of a cover effect.
class ZV_EXPORT ModifyEffectEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 522;
    int type() const override { return TypeId; }

    ModifyEffectEx(const QString &fileGuid, const QVariant &value, const ZDataPack &effect);
    QString fileGuid() const { return m_file; }
    // True when the file item took the change; message 1297 tells of it.
    void redo() override;

private:
    QString m_file;
    QVariant m_value;
    ZDataPack m_effect;
};

} // namespace ProgramFile
} // namespace CmdImpl
