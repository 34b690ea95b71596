#pragma once

#include <QObject>
#include <functional>

#include "base/core/zglobal.h"

class Receiver;
using DispachAction = std::function<void(Receiver *)>;

// Target of a Dispacher: runs the actions it is sent on its own thread.
class ZV_EXPORT Receiver : public QObject
{
    Q_OBJECT

public:
    explicit Receiver(QObject *parent = nullptr);

public slots:
    void runAction(DispachAction action);
};
