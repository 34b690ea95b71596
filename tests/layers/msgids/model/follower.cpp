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
