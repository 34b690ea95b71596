#pragma once

#include <QDebug>
#include <QString>
#include <functional>

// DocHost's log entries in debug-stream style (a message as it is, a text quoted), written
// through the process's current ZFileLogger; nothing without one. Any thread.
namespace dochostlog {
void entry(const std::function<void(QDebug &)> &fill);
void message(const char *message);
void message(const char *message, const QString &text);
void text(const QString &text);
} // namespace dochostlog
