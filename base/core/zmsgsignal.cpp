#include "base/core/zmsgsignal.h"

#include <QEvent>

ZMsgSignal::ZMsgSignal(int id, QObject *parent)
    : QObject(parent)
    , id(id)
{
}

ZMsgSignal::~ZMsgSignal() = default;

void ZMsgSignal::customEvent(QEvent *e)
{
    if (e && int(e->type()) == id)
        emit trigger(e);
}
