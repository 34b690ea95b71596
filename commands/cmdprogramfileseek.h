#pragma once

#include <QString>

#include "zcommandbase.h"

namespace CmdImpl {
namespace ProgramFile {

// Seeks a program file item to a position in milliseconds.
class ZV_EXPORT Seek : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 512;

    Seek(const QString &fileGuid, qint64 position);
    QString fileGuid() const { return m_file; }
    qint64 position() const { return m_position; }
    // True when the file item took the seek.
    QVariant redo() override;

private:
    QString m_file;
    qint64 m_position = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
