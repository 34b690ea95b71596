#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Mutes or unmutes a program file item; with "AudioMode" 0 unmuting takes the sound from the
// program's other audible item.
class ZV_EXPORT SetMute : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 515;
    int type() const override { return TypeId; }

    SetMute(const QString &fileGuid, bool mute);
    explicit SetMute(const ZDataPack &pack);
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    QString m_file;
    bool m_mute = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
