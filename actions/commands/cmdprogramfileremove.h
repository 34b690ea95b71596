#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Takes a program file item out of its layer.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 503;
    int type() const override { return TypeId; }

    explicit Remove(const QString &fileGuid);
    explicit Remove(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    // Nothing when the GUID names no file item.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
