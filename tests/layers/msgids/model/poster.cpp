#include "model/poster.h"

void Poster::close()
{
    zmsg::post<1159>(nullptr, QString(), false);
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    // zmsg::post<1160>(...) in a comment is no post
    log(QStringLiteral("zmsg::post<1161>(nullptr)"));
    zmsg::post<1286>(this, std::make_tuple(nullptr, 1, 2), false);
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QString());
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
