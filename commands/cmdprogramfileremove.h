#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Takes a program file item out of its layer.
class ZV_EXPORT Remove : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 503;
    int type() const override { return TypeId; }

    explicit Remove(const QString &fileGuid);
    QString fileGuid() const { return m_file; }
    // True when the file item was removed.
    void redo() override;

private:
    QString m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
