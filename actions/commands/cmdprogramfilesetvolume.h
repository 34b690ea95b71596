#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Sets a program file item's volume.
class ZV_EXPORT SetVolume : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 514;
    int type() const override { return TypeId; }

    SetVolume(const QString &fileGuid, int volume);
    explicit SetVolume(const ZDataPack &pack);
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    QString m_file;
    int m_volume = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
