#include "base/common/widgets/zeventtriggereventfilter.h"

#include <QEvent>

ZEventTriggerEventFilter::ZEventTriggerEventFilter(QObject *watched, int eventType, Callback callback)
    : QObject(watched)
    , m_eventType(eventType)
    , m_callback(std::move(callback))
{
    if (watched)
        watched->installEventFilter(this);
}

bool ZEventTriggerEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (int(event->type()) == m_eventType && m_callback)
        m_callback(event);
    return QObject::eventFilter(watched, event);
}
