#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Seeks a program file item to a position in milliseconds, two frames ahead of the engine.
class ZV_EXPORT Seek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 512;
    int type() const override { return TypeId; }

    Seek(const QString &fileGuid, qint64 position);
    explicit Seek(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    qint64 position() const { return m_position; }
    // Nothing when the GUID names no file item.
    void redo() override;
    // A queued seek takes over a newer seek of the same file (its pack and position); any other
    // command, or a seek of another file, is refused.
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_file;
    qint64 m_position = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
