#include "base/common/widgets/zadaptivefilter.h"

#include <QEvent>
#include <QWidget>

ZAdaptiveFilter::ZAdaptiveFilter(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    if (widget && widget->parentWidget())
        widget->parentWidget()->installEventFilter(this);
}

void ZAdaptiveFilter::setCallback(Callback callback)
{
    m_callback = std::move(callback);
}

bool ZAdaptiveFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_callback && m_widget && m_widget->parentWidget())
        m_callback(m_widget, m_widget->parentWidget()->size());
    return QObject::eventFilter(watched, event);
}
