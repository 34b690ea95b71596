#include "base/core/zstringdataevent.h"

ZStringDataEvent::ZStringDataEvent(int id, void *data, const std::string &text)
    : QEvent(QEvent::Type(id))
    , data(data)
    , text(text)
{
}

ZStringDataEvent::~ZStringDataEvent() = default;
