#include "actions/media/cmdaddspout.h"

#include "base/core/zcommandfactory.h"
#include "model/media/zspoutmediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddSpout> addspoutRegistration(AddSpout::TypeId);
}

void AddSpout::redo()
{
    create([this]() { return ZSpoutMediaItem::create(m_guid, m_record, m_group); });
}

} // namespace Media
} // namespace CmdImpl
