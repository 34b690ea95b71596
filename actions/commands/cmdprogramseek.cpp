#include "actions/commands/cmdprogramseek.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Program {

Seek::Seek(const QStringList &programs, qint64 position, qint64 clock)
    : m_programs(programs), m_position(position), m_clock(clock)
{
    writeFields(*this);
}

Seek::Seek(const QString &program, qint64 position, qint64 clock) : Seek(QStringList{program}, position, clock) {}

Seek::Seek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Seek::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : qAsConst(m_programs)) {
        if (auto *program = dynamic_cast<ZProgramItem *>(registry->find(guid)))
            program->seek(m_position, m_clock);
    }
}

} // namespace Program
} // namespace CmdImpl
