#pragma once

#include <QString>

#include "zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Seeks a program to a position (ms) at an engine clock.
class ZV_EXPORT Seek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 411;
    int type() const override { return TypeId; }

    Seek(const QString &programGuid, qint64 position, qint64 clock);
    qint64 position() const { return m_position; }
    // The engine's result; an invalid value when the program is gone.
    void redo() override;

private:
    QString m_program;
    qint64 m_position = 0;
    qint64 m_clock = 0;
};

// Seeks every program open on one side (real or pre-edit) to a position, on all hosts of a group.
class ZV_EXPORT GroupSeek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 417;
    int type() const override { return TypeId; }

    GroupSeek(bool outputSide, qint64 position);
    bool outputSide() const { return m_output; }
    qint64 position() const { return m_position; }
    // The number of programs sought.
    void redo() override;
    // A queued group seek takes over a newer one's position when both act on the same side.
    bool merge(const QSharedPointer<ZCMD::ZCommandBase> &newer) override;

private:
    bool m_output = false;
    qint64 m_position = 0;
};

} // namespace Program
} // namespace CmdImpl
