#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/core/zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Program {

// Plays or pauses chosen file items of a program at a clock and sets the program's playing flag.
// Positions (member order): 0 the program GUID, 1 program-plays, 2 the file items, 3 play, 4 the
// clock.
class ZV_EXPORT PlayPauseEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 407;
    int type() const override { return TypeId; }

    PlayPauseEx(const QString &program, bool play, bool programPlays, const QList<ZProgramFileItemBase *> &files,
                qint64 clock);
    explicit PlayPauseEx(const ZDataPack &pack);

    // Playing sets the program's playing flag to program-plays, pausing to its opposite. Nothing
    // for a GUID naming no program; files gone since the command was built are left out.
    void redo() override;

    QString program() const { return m_program; }
    bool play() const { return m_play; }
    bool programPlays() const { return m_programPlays; }
    QStringList files() const { return m_files; }
    qint64 clock() const { return m_clock; }

private:
    QString m_program;
    bool m_programPlays = false;
    QStringList m_files;
    bool m_play = false;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
