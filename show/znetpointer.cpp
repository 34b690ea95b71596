#include "znetpointer.h"

#include "zcommandmanager.h"

namespace znetpointer {
ZNetPointer::Observer &observer()
{
    static ZNetPointer::Observer current;
    return current;
}
ZNetPointer::AgreementService &service()
{
    static ZNetPointer::AgreementService current;
    return current;
}
} // namespace znetpointer

ZNetPointer::ZNetPointer(const QString &name, bool flag) : m_name(name), m_active(flag)
{
}

ZNetPointer::~ZNetPointer() = default;

void ZNetPointer::setObserver(const Observer &observer)
{
    znetpointer::observer() = observer;
}

bool ZNetPointer::isActive() const
{
    return m_active && znetpointer::service();
}

void ZNetPointer::setAgreementService(const AgreementService &service)
{
    znetpointer::service() = service;
}

QVariant ZNetPointer::wait(int timeoutMs, int step, const ValueProvider &value)
{
    m_step = step;
    if (znetpointer::observer())
        znetpointer::observer()(m_name, step);
    const QVariant own = value ? value() : QVariant();
    const auto &agree = znetpointer::service();
    if (!m_active || !agree || !ZCMD::ZCommandManager::instance()->isExecuting())
        return own;
    QVariant agreed = own;
    if (agree(m_name, step, timeoutMs, agreed))
        return agreed;
    m_active = false; // timed out: this host goes on alone
    return own;
}

qint64 ZNetPointer::waitClock(int timeoutMs, int step, const ValueProvider &value)
{
    return wait(timeoutMs, step, value).toLongLong();
}

void ZNetPointer::advance(int step)
{
    m_step = step;
    if (znetpointer::observer())
        znetpointer::observer()(m_name, step);
}
