#include "model/poster.h"

// Announces through a helper of its own, templated on the id
template <int Id>
void announce(QObject *from) { zmsg::post<Id>(from, QString(), false); }

void Poster::close()
{
    zmsg::post<ZMsg::ProjectClosed>(this, guid());
    announce<ZMsg::ProjectCloseDone>(this);
    zmsg::post<ZMsg::LockChanged>(nullptr);
    // zmsg::post<ZMsg::ProjectTooNew>(nullptr) in a comment posts nothing
}

void Poster::move()
{
    zmsg::post<ZMsg::ScreenMoved>(nullptr);
}
