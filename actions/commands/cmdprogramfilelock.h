#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Locks or unlocks a program file item against editing.
class ZV_EXPORT Lock : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 527;
    int type() const override { return TypeId; }

    Lock(const QString &fileGuid, bool locked);
    explicit Lock(const ZDataPack &pack);
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    QString m_file;
    bool m_locked = false;
};

} // namespace ProgramFile
} // namespace CmdImpl
