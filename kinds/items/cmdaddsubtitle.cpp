#include "kinds/items/cmdaddsubtitle.h"

#include "base/core/zcommandfactory.h"
#include "kinds/items/zsubtitlemediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddSubtitle> addsubtitleRegistration(AddSubtitle::TypeId);
}

void AddSubtitle::redo()
{
    create([this]() { return ZSubtitleMediaItem::create(m_guid, m_record, m_group); });
}

} // namespace Media
} // namespace CmdImpl
