#include "base/core/zdataevent.h"

ZDataEvent::ZDataEvent(int id, void *data)
    : QEvent(QEvent::Type(id))
    , data(data)
{
}

ZDataEvent::~ZDataEvent() = default;
