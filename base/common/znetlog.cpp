#include "base/common/znetlog.h"

#include "base/core/zinvokerhelper.h"
#include "base/core/zlogmsgmanage.h"

void zNetLog(const QString &text)
{
    InvokerHelper *invoker = InvokerHelper::instance();
    if (!invoker)
        return;
    invoker->execute([text]() {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->info(1, text);
    });
}
