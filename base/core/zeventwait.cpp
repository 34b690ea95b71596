#include "base/core/zeventwait.h"

#include <QCoreApplication>
#include <QTimer>

void zWaitForEvents(int ms)
{
    // The tick's event ends the sleep when nothing else comes
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(qMax(0, ms));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}
