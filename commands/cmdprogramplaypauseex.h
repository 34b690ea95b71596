#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "zcommandbase.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Program {

// Plays or pauses file items of a program at a clock and sets the program's playing flag.
class ZV_EXPORT PlayPauseEx : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 407;

    PlayPauseEx(const QString &programGuid, bool programPlays, bool play, const QList<ZProgramFileItemBase *> &files,
                qint64 clock);
    bool play() const { return m_play; }
    bool programPlays() const { return m_programPlays; }
    qint64 clock() const { return m_clock; }
    // The engine's result; an invalid value when there is no program.
    QVariant redo() override;

private:
    QString m_program;
    bool m_programPlays = false;
    bool m_play = false;
    QStringList m_files;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
