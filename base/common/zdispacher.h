#pragma once

#include <QObject>

#include "base/common/zreceiver.h"

// Carries actions from whichever thread emits send() to the bound receivers' threads.
class ZV_EXPORT Dispacher : public QObject
{
    Q_OBJECT

public:
    explicit Dispacher(QObject *parent = nullptr);
    // Connects send() to the receiver's runAction with an automatic connection.
    virtual void bindReceiver(Receiver *receiver);

signals:
    void send(DispachAction action);
};
