#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Plays or pauses a playlist file item at a clock; playing also switches to an entry.
class ZV_EXPORT PlayListSpecifyPlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 532;
    int type() const override { return TypeId; }

    PlayListSpecifyPlayPause(const QString &fileGuid, bool play, int entry, qint64 clock);
    explicit PlayListSpecifyPlayPause(const ZDataPack &pack);
    qint64 clock() const { return m_clock; }
    int entry() const { return m_entry; }
    // Nothing when the GUID names no playlist item; a pause keeps the current entry.
    void redo() override;

private:
    QString m_file;
    bool m_play = false;
    qint64 m_clock = 0;
    int m_entry = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
