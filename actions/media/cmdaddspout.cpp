#include "actions/media/cmdaddspout.h"

#include "model/media/zspoutmediaitem.h"

namespace CmdImpl {
namespace Media {

void AddSpout::redo()
{
    create([this]() { return ZSpoutMediaItem::create(m_guid, m_record, m_group); });
}

} // namespace Media
} // namespace CmdImpl
