#pragma once

#include <QEvent>

#include "base/core/zglobal.h"

// Message event carrying an untyped pointer. The pointer is not owned by the event.
class ZV_EXPORT ZDataEvent : public QEvent
{
public:
    ZDataEvent(int id, void *data);
    ~ZDataEvent() override;

    void *data = nullptr;
};
