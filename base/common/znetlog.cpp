#include "base/common/znetlog.h"

#include <QDateTime>

#include "base/core/zinvokerhelper.h"
#include "base/core/zlogmsgmanage.h"

void zNetLog(const QString &text)
{
    InvokerHelper *invoker = InvokerHelper::instance();
    if (!invoker)
        return;
    // Stamped here, on the caller's thread: the order of lines across threads stays readable
    const QDateTime at = QDateTime::currentDateTime();
    invoker->execute([text, at]() {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->info(1, text, at);
    });
}
