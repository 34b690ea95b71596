#pragma once

#include <QObject>
#include <functional>

#include "base/core/zglobal.h"

class QEvent;

// Calls a callback for every event of one type that the watched object receives.
class ZV_EXPORT ZEventTriggerEventFilter : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(QEvent *)>;

    ZEventTriggerEventFilter(QObject *watched, int eventType, Callback callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_eventType;
    Callback m_callback;
};
