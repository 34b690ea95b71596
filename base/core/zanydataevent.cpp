#include "base/core/zanydataevent.h"

#include <QDebug>
#include <QObject>

#include "base/core/zsafeobject.h"
#include "base/core/zsingletonregistry.h"

ZAnyDataEvent::ZAnyDataEvent(int id, const std::any &payload, QObject *sender)
    : QEvent(QEvent::Type(id))
    , payload(payload)
    , sender(sender)
{
    if (auto *safe = dynamic_cast<ZSafeObject *>(sender))
        senderGuid = safe->guid();
}

ZAnyDataEvent::~ZAnyDataEvent() = default;

void ZAnyDataEvent::warnWrongType(const std::type_info &wanted) const
{
    const QString held = payload.has_value() ? ZSingletonRegistry::typeName(payload.type().name())
                                             : QStringLiteral("nothing");
    qWarning("Message %d: payload holds %s, read as %s; the default value is used", int(type()),
             qPrintable(held), qPrintable(ZSingletonRegistry::typeName(wanted.name())));
}
