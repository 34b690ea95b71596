#pragma once

#include <QString>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Program {

// Seeks programs to a position (ms) at an engine clock. Positions: 0 the GUID list, 1 the
// position, 2 the clock.
class ZV_EXPORT Seek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 411;
    int type() const override { return TypeId; }

    Seek(const QStringList &programs, qint64 position, qint64 clock);
    Seek(const QString &program, qint64 position, qint64 clock);
    explicit Seek(const ZDataPack &pack);

    // Each GUID naming a program, in list order; others are skipped.
    void redo() override;

    QStringList programs() const { return m_programs; }
    qint64 position() const { return m_position; }
    qint64 clock() const { return m_clock; }

private:
    QStringList m_programs;
    qint64 m_position = 0;
    qint64 m_clock = 0;
};

} // namespace Program
} // namespace CmdImpl
