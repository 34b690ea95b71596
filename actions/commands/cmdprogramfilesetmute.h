#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Mutes or unmutes a program file item; with "AudioMode" 0 unmuting takes the sound from the
// program's other audible item.
class ZV_EXPORT SetMute : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SetMute, 515)

public:
    SetMute(const QString &fileGuid, bool mute);
    explicit SetMute(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &SetMute::m_file), ZCMD::arg(1, &SetMute::m_mute));
    }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    bool m_mute = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
