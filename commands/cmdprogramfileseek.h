#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Seeks a program file item to a position in milliseconds.
class ZV_EXPORT Seek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 512;
    int type() const override { return TypeId; }

    Seek(const QString &fileGuid, qint64 position);
    QString fileGuid() const { return m_file; }
    qint64 position() const { return m_position; }
    // True when the file item took the seek.
    void redo() override;
    // A queued seek takes over a newer seek's file and position.
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

private:
    QString m_file;
    qint64 m_position = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
