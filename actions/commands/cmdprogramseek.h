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
    ZV_COMMAND(Seek, 411)

public:
    Seek(const QStringList &programs, qint64 position, qint64 clock);
    Seek(const QString &program, qint64 position, qint64 clock);
    explicit Seek(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &Seek::m_programs), ZCMD::arg(1, &Seek::m_position),
                               ZCMD::arg(2, &Seek::m_clock));
    }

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
