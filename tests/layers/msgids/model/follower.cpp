#include "model/follower.h"

namespace {
// Messages the follower listens to
constexpr int kFollowed[] = {ZMsg::ProjectOpened, 1203,
                             ZMsg::ProjectClosed};
// Sizes no loop subscribes
const int kSizes[] = {1280, 1920};
} // namespace

Follower::Follower()
{
    for (int id : kFollowed)
        ZMsgEngine::instance()->subscribe(this, id);
    for (int size : kSizes)
        sizes.append(size);
}

namespace follow {
// Followed too, walked by their qualified names
const QList<int> Watched = {ZMsg::ProjectClosed, 1204};
constexpr int Later[] = {ZMsg::ProjectOpened, 1205};
} // namespace follow

void Follower::watch()
{
    for (int id : follow::Watched)
        ZMsgEngine::instance()->subscribe(this, id);
    for (const int id : follow::Later)
        ZMsgEngine::instance()->subscribe(this, id);
}
