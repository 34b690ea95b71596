#include "kinds/items/subtitle/cmdaddsubtitle.h"

#include "kinds/items/subtitle/zsubtitlemediaitem.h"

namespace CmdImpl {
namespace Media {

void AddSubtitle::redo()
{
    create([this]() { return ZSubtitleMediaItem::create(m_guid, m_record, m_group); });
}

} // namespace Media
} // namespace CmdImpl
