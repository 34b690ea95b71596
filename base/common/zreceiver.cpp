#include "base/common/zreceiver.h"

Receiver::Receiver(QObject *parent)
    : QObject(parent)
{
}

void Receiver::runAction(DispachAction action)
{
    if (action)
        action(this);
}
