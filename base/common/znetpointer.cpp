#include "base/common/znetpointer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include "base/core/zcommandbase.h"
#include "base/core/zcommandmanager.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/common/znetlog.h"

namespace znetpointer {
ZNetPointer *&innermost()
{
    static ZNetPointer *current = nullptr;
    return current;
}

// Hands message 2521 to the live points, on the main thread.
class Waker : public QObject
{
public:
    Waker() { ZMsgEngine::instance()->subscribe(this, ZMsg::SyncPointWake); }

protected:
    void customEvent(QEvent *event) override
    {
        const std::optional<ZNetWakeMessage> message = zmsg::read<ZMsg::SyncPointWake>(event);
        if (!message)
            return QObject::customEvent(event);
        const ZNetWakeMessage &wake = *message;
        zNetLog(QStringLiteral("进度达成:%1 %2 %3").arg(std::get<0>(wake)).arg(std::get<1>(wake)).arg(std::get<2>(wake).toString()));
        ZNetPointer::wake(std::get<0>(wake), std::get<1>(wake), std::get<2>(wake));
    }
};

// How long the outermost point waits for the group to meet at its start: 500 ms, or
// ZV_SYNC_ALIGN_MS (a machine whose peers lag behind it for longer, as a loaded test machine's).
int alignWaitMs()
{
    static const int ms = [] {
        const int set = qEnvironmentVariableIntValue("ZV_SYNC_ALIGN_MS");
        return set > 0 && set <= 60000 ? set : 500;
    }();
    return ms;
}

void ensureWaker()
{
    static Waker *waker = nullptr;
    if (!waker && QCoreApplication::instance())
        waker = new Waker;
}
} // namespace znetpointer

ZNetPointer::ZNetPointer(const QString &name, bool flag) : m_name(name), m_enabled(flag)
{
    znetpointer::ensureWaker();
    m_next = znetpointer::innermost();
    znetpointer::innermost() = this;
    ZCMD::ZCommandManager *manager = ZCMD::ZCommandManager::instance();
    const ZCMD::ZCommandPtr command = manager->currentCommand();
    hostLink()->beginSync(manager->isDirectExecution(), command ? command->syncFlags() : 0);
    // Every point starts at schedule 0; the outermost one meets the others there
    if (!takesPart()) {
        m_schedule = 0;
        return;
    }
    if (!m_next) {
        m_schedule = 0;
        hostLink()->updateSync(m_name, 0, {});
        m_woken = false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!m_woken && elapsed.elapsed() <= znetpointer::alignWaitMs())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        if (!m_woken) {
            m_enabled = false;
            hostLink()->timeOutSync(m_name);
        }
    } else {
        m_schedule = 0;
        hostLink()->updateSync(m_name, 0, {});
    }
}

ZNetPointer::~ZNetPointer()
{
    if (znetpointer::innermost() == this)
        znetpointer::innermost() = m_next;
    hostLink()->finishSync();
}

ZNetPointer *ZNetPointer::innermost()
{
    return znetpointer::innermost();
}

void ZNetPointer::wake(const QString &name, double schedule, const QVariant &value)
{
    for (ZNetPointer *point = znetpointer::innermost(); point; point = point->m_next) {
        if (point->m_name == name && point->m_schedule == schedule) {
            point->m_result = value;
            point->m_woken = true;
        }
    }
}

bool ZNetPointer::takesPart() const
{
    ZCMD::ZCommandManager *manager = ZCMD::ZCommandManager::instance();
    return m_enabled && manager->isExecuting() && hostLink()->syncEnabled(manager->isDirectExecution());
}

bool ZNetPointer::isActive() const
{
    return m_enabled && hostLink()->isValid();
}

QVariant ZNetPointer::wait(int timeoutMs, int step, const ValueProvider &value)
{
    m_schedule = step < 0 ? m_schedule + 1 : step;
    const int schedule = int(m_schedule);
    if (!takesPart())
        return value ? value() : QVariant();
    zNetLog(QStringLiteral("Begin Wake"));
    hostLink()->updateSync(m_name, schedule, value);
    m_woken = false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!m_woken && elapsed.elapsed() <= timeoutMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    zNetLog(QStringLiteral("End Wake %1").arg(elapsed.elapsed()));
    if (m_woken) {
        if (!m_result.isValid())
            zNetLog(QStringLiteral("invalid result"));
        return m_result;
    }
    zNetLog(QStringLiteral("Time out!"));
    m_enabled = false;
    hostLink()->timeOutSync(m_name);
    return value ? value() : QVariant();
}

qint64 ZNetPointer::waitClock(int timeoutMs, int step, const ValueProvider &value)
{
    return wait(timeoutMs, step, value).toLongLong();
}

void ZNetPointer::advance(int step)
{
    m_schedule = step < 0 ? m_schedule + 1 : step;
    if (!takesPart())
        return;
    hostLink()->updateSync(m_name, int(m_schedule), {});
}
