#include "model/media/zmedialog.h"

#include "base/core/zlogmsgmanage.h"

namespace zmedialog {
constexpr int LogModule = 8;
} // namespace zmedialog

void logMediaWarning(const char *source, const QString &text)
{
    qWarning("%s: %s", source, qPrintable(text));
    if (ZLogMsgManage *log = ZLogMsgManage::instance())
        log->warning(zmedialog::LogModule, text);
}
