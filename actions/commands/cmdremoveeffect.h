#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;
#include "base/core/zdatapack.h"

namespace CmdImpl {
namespace ProgramFile {

// Removes a file item's render effect of a type and its pack under "Effects".
class ZV_EXPORT RemoveEffect : public ZCMD::ZCommandAction
{
    ZV_COMMAND(RemoveEffect, 520)

public:
    RemoveEffect(const QString &fileGuid, int type);
    explicit RemoveEffect(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &RemoveEffect::m_file), ZCMD::arg(1, &RemoveEffect::m_type));
    }
    QString fileGuid() const { return m_file.guid(); }
    // Message 1296 with the type, also when the item lacks the effect.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_type = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
