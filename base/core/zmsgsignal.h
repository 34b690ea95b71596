#pragma once

#include <QObject>

#include "base/core/zglobal.h"

class QEvent;

// Turns every message of one id into the Qt signal trigger. Made by ZMsgEngine::msgSignal.
class ZV_EXPORT ZMsgSignal : public QObject
{
    Q_OBJECT

public:
    explicit ZMsgSignal(int id, QObject *parent = nullptr);
    ~ZMsgSignal() override;

    int id = 0;

signals:
    // The event is valid only during the emission.
    void trigger(QEvent *e);

protected:
    void customEvent(QEvent *e) override;
};
