#pragma once

#include <QEvent>
#include <string>

#include "base/core/zglobal.h"

// Message event carrying an untyped pointer (not owned) and its own copy of a byte string.
class ZV_EXPORT ZStringDataEvent : public QEvent
{
public:
    ZStringDataEvent(int id, void *data, const std::string &text);
    ~ZStringDataEvent() override;

    void *data = nullptr;
    std::string text;
};
