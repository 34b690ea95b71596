#include "actions/commands/cmdzetacardportmodify.h"

#include "base/core/zcommandpacks.h"
#include "base/core/izetacards.h"

namespace CmdImpl {
namespace Monitor {

ZetaCardPortModify::ZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save)
    : m_port(port), m_kind(kind), m_save(save)
{
    writeArg(0, m_kind);
    // The record sits two levels deep: position 1 names a child whose position 0 names the record
    const ZDataPack record = ZCMD::appendIndexedChild(writeRecordArg(1), 0);
    if (m_port)
        m_port->pack(record);
    writeArg(2, m_save);
}

ZetaCardPortModify::ZetaCardPortModify(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_kind);
    if (m_kind != 0)
        m_port.reset(new st_ZetaOutputPortInfo);
    else
        m_port.reset(new st_ZetaInputPortInfo);
    const ZDataPack record = ZCMD::indexedChild(readRecordArg(1), 0);
    if (record.isValid())
        m_port->unpack(record);
    readArg(2, m_save);
}

void ZetaCardPortModify::redo()
{
    if (m_port)
        zetaCards()->applyPortModify(m_port, m_kind, m_save);
}

} // namespace Monitor
} // namespace CmdImpl
