#include "kinds/items/zmediacommandtrace.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(mediaCommandLog, "Zorvane")
}

namespace CmdImpl {
namespace Media {

void traceMediaCommand(const char *className, const char *step)
{
    qCDebug(mediaCommandLog, "CmdImpl::Media::%s %s", className, step);
}

} // namespace Media
} // namespace CmdImpl
