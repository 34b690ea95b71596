#include "base/common/widgets/zpropertychangedeventfilter.h"

#include <QDynamicPropertyChangeEvent>

ZPropertyChangedEventFilter::ZPropertyChangedEventFilter(QObject *watched, Callback callback)
    : QObject(watched)
    , m_callback(std::move(callback))
{
    if (watched)
        watched->installEventFilter(this);
}

bool ZPropertyChangedEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange && m_callback) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
        m_callback(QString::fromUtf8(name), watched->property(name.constData()));
    }
    return QObject::eventFilter(watched, event);
}
