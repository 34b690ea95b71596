#pragma once

#include <QPointer>

#include "zcommandaction.h"

class ZProgramItem;

namespace CmdImpl {
namespace Program {

// Sets a program's duration (ms); undo restores the one it replaced.
class ZV_EXPORT SetDuration : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 416;
    int type() const override { return TypeId; }

    SetDuration(ZProgramItem *program, qint64 duration);

    qint64 duration() const { return m_duration; }

    bool canExecute() override;
    void redo() override;
    void undo() override;

private:
    QPointer<ZProgramItem> m_program;
    qint64 m_duration = 0;
    qint64 m_previous = 0;
};

} // namespace Program
} // namespace CmdImpl
