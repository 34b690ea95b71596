#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Re-opens the engine object of a program file item.
class ZV_EXPORT Reload : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Reload, 529)

public:
    explicit Reload(const QString &fileGuid);
    explicit Reload(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &Reload::m_file)); }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
