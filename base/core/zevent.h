#pragma once

#include <QtGlobal>
#include <any>
#include <functional>

#include "base/core/zglobal.h"

// Base of every state-machine event. Transitions are keyed by the address of the constant that
// name() returns, so an event type always returns the same constant.
struct ZV_EXPORT Event
{
    explicit Event(bool pending = false);
    virtual ~Event();
    virtual const char *name() const = 0;

    std::function<void()> callback;     // run by the stock action runEventCallback
    bool consumedBySubMachine = true;   // a sub-machine that takes the event hides it from its owner
    bool pending = false;               // waits in the pending list until some state takes it
    std::any payload;
    qint32 sequence = 0;                // set when the event joins a pending list
    qint32 group = 0;                   // priority while pending; key of StateMachine::removeEvents
};

// Declares an event type's name constant (Name) and its name() override.
#define ZV_EVENT_NAME(Text)                        \
public:                                            \
    static constexpr const char Name[] = Text;     \
    const char *name() const override { return Name; }
