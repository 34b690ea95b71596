#include "model/untyped.h"

void Untyped::close()
{
    ZMsgEngine::instance()->postMessage(ZMsg::ProjectClosed, guid(), false);
    // postSignal(ZMsg::LockChanged) in a comment is no call
}

void Untyped::customEvent(QEvent *event)
{
    if (auto *message = dynamic_cast<ZAnyDataEvent *>(event))
        take(message->payload);
}
