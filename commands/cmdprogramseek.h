#pragma once

#include <QString>

#include "zcommandbase.h"

namespace CmdImpl {
namespace Program {

// Seeks a program to a position (ms) at an engine clock.
class ZV_EXPORT Seek : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 405;

    Seek(const QString &programGuid, qint64 position, qint64 clock);
    qint64 position() const { return m_position; }
    // The engine's result; an invalid value when the program is gone.
    QVariant redo() override;

private:
    QString m_program;
    qint64 m_position = 0;
    qint64 m_clock = 0;
};

// Seeks every program open on one side (real or pre-edit) to a position, on all hosts of a group.
class ZV_EXPORT GroupSeek : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 431;

    GroupSeek(bool outputSide, qint64 position);
    bool outputSide() const { return m_output; }
    qint64 position() const { return m_position; }
    // The number of programs sought.
    QVariant redo() override;

private:
    bool m_output = false;
    qint64 m_position = 0;
};

} // namespace Program
} // namespace CmdImpl
