// Type ids handed to the command factory: a number, a constant, an enumerator and a class's TypeId
// are refused; a type read at run time is not.
#include "base/core/zcommandfactory.h"

namespace {
constexpr int CacheCommand = 9322;
enum CommandType { Mute = 9001 };
} // namespace

void planted(const ZDataPack &pack, const ZCMD::ZCommandPtr &received)
{
    ZCMD::createCommand(9322, pack);
    ZCMD::createCommand(CacheCommand, pack);
    ZCMD::createCommand(Mute, pack);
    ZCMD::createCommand(CmdImpl::Planted::Open::TypeId, pack);
    // Rebuilt from its own type: allowed
    ZCMD::createCommand(received->type(), received->pack().clone());
    // createCommand(9999, pack) in a comment is none
}
