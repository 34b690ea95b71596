#include "base/core/zevent.h"

Event::Event(bool pending)
    : pending(pending)
{
}

Event::~Event() = default;
