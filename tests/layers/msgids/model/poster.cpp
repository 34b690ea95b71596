#include "model/poster.h"

void Poster::close()
{
    ZMsgEngine::instance()->postMessage(1159, std::any(), false);
    ZMsgEngine::instance()->postMessage(ZMsg::ProjectClosed, std::any(), false);
    // postMessage(1160, ...) in a comment is no post
    log(QStringLiteral("postSignal(1161)"));
    ZMsgEngine::instance()->postMessageFrom(this, 1286, 3, false);
    ZMsgEngine::instance()->postSignal(ZMsg::ProjectCloseDone);
}

Poster::Poster()
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, 1102);
    messages->subscribe(this, ZMsg::SettingsChanged, sender);
    for (int id : {ZMsg::ProjectOpened, 1160})
        messages->subscribe(this, id);
    // A list that no loop subscribes is no id list
    for (int size : {1280, 1920})
        sizes.append(size);
    timer.start(2000);
}
