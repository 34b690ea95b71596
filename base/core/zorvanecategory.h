#pragma once

#include <QLoggingCategory>

#include "base/core/zglobal.h"

// The logging category "Zorvane" of the application library, made on first use.
ZV_EXPORT const QLoggingCategory &zorvaneCategory();
