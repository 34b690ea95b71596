#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "zcommandaction.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace Program {

// Plays or pauses file items of a program at a clock and sets the program's playing flag.
class ZV_EXPORT PlayPauseEx : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 407;
    int type() const override { return TypeId; }

    PlayPauseEx(const QString &programGuid, bool programPlays, bool play, const QList<ZProgramFileItemBase *> &files,
                qint64 clock);
    bool play() const { return m_play; }
    bool programPlays() const { return m_programPlays; }
    qint64 clock() const { return m_clock; }
    // The engine's result; an invalid value when there is no program.
    void redo() override;

private:
    QString m_program;
    bool m_programPlays = false;
    bool m_play = false;
    QStringList m_files;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
