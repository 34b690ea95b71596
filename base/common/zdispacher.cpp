#include "base/common/zdispacher.h"

#include <QMetaType>

Dispacher::Dispacher(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<DispachAction>("DispachAction");
}

void Dispacher::bindReceiver(Receiver *receiver)
{
    connect(this, &Dispacher::send, receiver, &Receiver::runAction, Qt::AutoConnection);
}
