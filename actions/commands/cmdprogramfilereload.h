#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Re-opens the engine object of a program file item.
class ZV_EXPORT Reload : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 529;
    int type() const override { return TypeId; }

    explicit Reload(const QString &fileGuid);
    explicit Reload(const ZDataPack &pack);
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    QString m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
