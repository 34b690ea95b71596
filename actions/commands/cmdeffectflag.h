#pragma once

#include <QString>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Base of the commands that set one flag of a file item's render effect of a type. Arguments:
// the file's GUID, the effect type and the flag.
class ZV_EXPORT EffectFlagCommand : public ZCMD::ZCommandAction
{
public:
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &EffectFlagCommand::m_file), ZCMD::arg(1, &EffectFlagCommand::m_type),
                               ZCMD::arg(2, &EffectFlagCommand::m_flag));
    }

    QString fileGuid() const { return m_file.guid(); }
    // Applies the flag to a file item with a render rectangle, then message 1297 with the type,
    // also when the item lacks the effect. Main thread.
    void redo() override;

protected:
    EffectFlagCommand(const QString &fileGuid, int type, bool flag);
    explicit EffectFlagCommand(const ZDataPack &pack);
    // Sets the flag on the item's effect of m_type.
    virtual void apply(ZProgramFileItemBase *file) = 0;

    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_type = 0;
    bool m_flag = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
