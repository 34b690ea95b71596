#include "actions/commands/cmdzetacardportmodify.h"

#include "base/core/zcommandpacks.h"
#include "base/core/izetacards.h"

namespace CmdImpl {
namespace Monitor {

void packRecord(const ZetaPortArg &arg, ZDataPack &pack)
{
    const ZDataPack record = ZCMD::appendIndexedChild(pack, 0);
    if (arg.port)
        arg.port->pack(record);
}

void unpackRecord(ZetaPortArg &arg, const ZDataPack &pack)
{
    arg.received = ZCMD::indexedChild(pack, 0);
}

ZetaCardPortModify::ZetaCardPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save)
    : m_port{port}, m_kind(kind), m_save(save)
{
    writeFields(*this);
}

ZetaCardPortModify::ZetaCardPortModify(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    if (m_kind != 0)
        m_port.port.reset(new st_ZetaOutputPortInfo);
    else
        m_port.port.reset(new st_ZetaInputPortInfo);
    if (m_port.received.isValid())
        m_port.port->unpack(m_port.received);
}

void ZetaCardPortModify::redo()
{
    if (m_port.port)
        zetaCards()->applyPortModify(m_port.port, m_kind, m_save);
}

} // namespace Monitor
} // namespace CmdImpl
