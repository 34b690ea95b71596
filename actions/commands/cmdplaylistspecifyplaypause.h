#pragma once

#include <QString>

#include "base/core/zcommandaction.h"

class ZPlayListFileItem;

namespace CmdImpl {
namespace ProgramFile {

// Plays or pauses a playlist file item at a clock; playing also switches to an entry.
class ZV_EXPORT PlayListSpecifyPlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PlayListSpecifyPlayPause, 532)

public:
    PlayListSpecifyPlayPause(const QString &fileGuid, bool play, int entry, qint64 clock);
    explicit PlayListSpecifyPlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &PlayListSpecifyPlayPause::m_file),
                               ZCMD::arg(1, &PlayListSpecifyPlayPause::m_play),
                               ZCMD::arg(2, &PlayListSpecifyPlayPause::m_entry),
                               ZCMD::arg(3, &PlayListSpecifyPlayPause::m_clock));
    }
    qint64 clock() const { return m_clock; }
    int entry() const { return m_entry; }
    // Nothing when the GUID names no playlist item; a pause keeps the current entry.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZPlayListFileItem> m_file;
    bool m_play = false;
    qint64 m_clock = 0;
    int m_entry = 0;
};

} // namespace ProgramFile
} // namespace CmdImpl
