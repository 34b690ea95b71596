#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Sets a program file item's volume.
class ZV_EXPORT SetVolume : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetVolume, 514)

public:
    SetVolume(const QString &fileGuid, int volume);
    explicit SetVolume(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetVolume::m_file), ZCMD::arg(1, &SetVolume::m_volume));
    }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    int m_volume = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
