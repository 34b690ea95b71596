#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Locks or unlocks a program file item against editing.
class ZV_EXPORT Lock : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Lock, 527)

public:
    Lock(const QString &fileGuid, bool locked);
    explicit Lock(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Lock::m_file), ZCMD::arg(1, &Lock::m_locked));
    }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    bool m_locked = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
