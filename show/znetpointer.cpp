#include "znetpointer.h"

namespace znetpointer {
ZNetPointer::Observer &observer()
{
    static ZNetPointer::Observer current;
    return current;
}
} // namespace znetpointer

ZNetPointer::ZNetPointer(const QString &name, bool flag) : m_name(name)
{
    Q_UNUSED(flag)
}

ZNetPointer::~ZNetPointer() = default;

void ZNetPointer::setObserver(const Observer &observer)
{
    znetpointer::observer() = observer;
}

qint64 ZNetPointer::wait(int timeoutMs, int step, const ValueProvider &value)
{
    Q_UNUSED(timeoutMs)
    m_step = step;
    if (znetpointer::observer())
        znetpointer::observer()(m_name, step);
    return value ? value() : 0;
}

void ZNetPointer::advance(int step)
{
    m_step = step;
    if (znetpointer::observer())
        znetpointer::observer()(m_name, step);
}
