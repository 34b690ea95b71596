#include "base/core/zcommandbase.h"

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/ihostlink.h"

namespace ZCMD {

ZCommandBase::ZCommandBase() = default;

ZCommandBase::ZCommandBase(const ZDataPack &pack) : m_pack(pack) {}

ZCommandBase::~ZCommandBase() = default;

bool ZCommandBase::isSame(const ZCommandBase &other) const
{
    return type() == other.type() && name() == other.name();
}

bool ZCommandBase::merge(const QSharedPointer<ZCommandBase> &newer)
{
    Q_UNUSED(newer)
    return false;
}

bool ZCommandBase::isDirectExecution() const
{
    return ZCommandManager::instance()->isDirectExecution();
}

int ZCommandBase::syncFlags() const
{
    const int attrs = attributes();
    if (!ZConfiger::instance()->getConfigBool(QStringLiteral("SyncCommandEnable")) && !(attrs & SyncAlways))
        return 0;
    int bits = 0;
    if ((attrs & ToBackup) && (m_flags & 0x01))
        bits |= 0x04;
    if ((attrs & ToSlave) && (m_flags & 0x02))
        bits |= 0x08;
    if ((attrs & ToDisplay) && (m_flags & 0x04))
        bits |= 0x10;
    if (hostLink()->role() == 1 && (attrs & FromController) && (m_flags & 0x10))
        bits |= 0x02;
    return bits;
}

void ZCommandBase::setFlag(int bits, bool on)
{
    if (on)
        m_flags |= bits;
    else
        m_flags &= ~bits;
}

bool ZCommandBase::testAttribute(int mask) const
{
    const int attrs = attributes();
    if (mask == 0)
        return attrs == 0;
    return (attrs & mask) == mask;
}

} // namespace ZCMD
