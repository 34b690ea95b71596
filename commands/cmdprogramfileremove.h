#pragma once

#include <QString>

#include "zcommandbase.h"

namespace CmdImpl {
namespace ProgramFile {

// Takes a program file item out of its layer.
class ZV_EXPORT Remove : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 503;

    explicit Remove(const QString &fileGuid);
    QString fileGuid() const { return m_file; }
    // True when the file item was removed.
    QVariant redo() override;

private:
    QString m_file;
};

} // namespace ProgramFile
} // namespace CmdImpl
