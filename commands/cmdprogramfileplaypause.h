#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Plays or pauses a program file item at a clock.
class ZV_EXPORT PlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 511;
    int type() const override { return TypeId; }

    PlayPause(const QString &fileGuid, bool play, qint64 clock);
    bool play() const { return m_play; }
    // True when the file item took the call.
    void redo() override;

private:
    QString m_file;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
