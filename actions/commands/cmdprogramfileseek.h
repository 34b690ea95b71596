#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Seeks a program file item to a position in milliseconds, two frames ahead of the engine.
class ZV_EXPORT Seek : public ZCMD::ZCommandAction
{
    ZV_COMMAND(Seek, 512)

public:
    Seek(const QString &fileGuid, qint64 position);
    explicit Seek(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &Seek::m_file), ZCMD::arg(PositionArg, &Seek::m_position));
    }
    QString fileGuid() const { return m_file.guid(); }
    qint64 position() const { return m_position; }
    // Nothing when the GUID names no file item.
    void redo() override;
    // A queued seek takes over a newer seek of the same file (its pack and position); any other
    // command, or a seek of another file, is refused.
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

protected:
    int attributes() const override { return 0x25; }

private:
    // A merge writes the newer position again
    static constexpr int PositionArg = 1;
    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    qint64 m_position = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
