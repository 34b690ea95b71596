#include "drivers/devices/zdevlog.h"

#include <QCoreApplication>
#include <QThread>

#include "base/core/zinvokerhelper.h"
#include "base/core/zlogmsgmanage.h"

void zDevLog(const QString &text)
{
    auto write = [text] {
        if (ZLogMsgManage *log = ZLogMsgManage::instance())
            log->info(2, text);
    };
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        write();
        return;
    }
    if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->execute(write);
}
