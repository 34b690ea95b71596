#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Gives one file item a new engine object of its media; built only from a received pack.
class ZV_EXPORT ReplaceNewCore : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ReplaceNewCore, 530)

public:
    explicit ReplaceNewCore(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &ReplaceNewCore::m_file)); }
    // Waits (at most 10 s, user input excluded) for the new object to open; state 11 is kept.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
