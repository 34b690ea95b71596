#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;
class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Plays or pauses chosen file items of a program at a clock and sets the program's playing flag.
// Positions (member order): 0 the program GUID, 1 program-plays, 2 the file items, 3 play, 4 the
// clock.
class ZV_EXPORT PlayPauseEx : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PlayPauseEx, 407)

public:
    PlayPauseEx(const QString &program, bool play, bool programPlays, const QList<ZProgramFileItemBase *> &files,
                qint64 clock);
    explicit PlayPauseEx(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &PlayPauseEx::m_program), ZCMD::arg(1, &PlayPauseEx::m_programPlays),
                               ZCMD::list(2, &PlayPauseEx::m_files), ZCMD::arg(3, &PlayPauseEx::m_play),
                               ZCMD::arg(4, &PlayPauseEx::m_clock));
    }

    // Playing sets the program's playing flag to program-plays, pausing to its opposite. Nothing
    // for a GUID naming no program; files gone since the command was built are left out.
    void redo() override;

    QString program() const { return m_program.guid(); }
    bool play() const { return m_play; }
    bool programPlays() const { return m_programPlays; }
    QStringList files() const { return m_files; }
    qint64 clock() const { return m_clock; }

private:
    ZCMD::ZObjectRef<ZProgramItem> m_program;
    bool m_programPlays = false;
    QStringList m_files;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
