#pragma once

#include <QtGlobal>
#include <functional>

#include "base/core/zglobal.h"

class QObject;

// Runs fn at once when context lives in the calling thread, otherwise queues it to context's
// thread (dropped when context is destroyed first).
ZV_EXPORT bool invokeOnThread(QObject *context, std::function<void()> fn);

// Calls check(timedOut) on context's thread every 100 ms, the first time 100 ms after the call,
// until it returns true or is told the deadline has passed. A negative deadline counts as passed.
ZV_EXPORT void retryUntil(qint64 deadlineMs, QObject *context, std::function<bool(bool timedOut)> check);

// Monotonic milliseconds used for retryUntil's deadlines; an empty function restores the
// steady clock. For tests.
ZV_EXPORT void setRetryClock(std::function<qint64()> nowMs);
