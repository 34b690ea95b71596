#include "actions/media/cmdaddndi.h"

#include "model/media/zndimediaitem.h"

namespace CmdImpl {
namespace Media {

void AddNDI::redo()
{
    create([this]() {
        ZNdiMediaItem *item = ZNdiMediaItem::create(m_guid, m_record.sourceText(), m_group);
        item->rename(m_record._uiName, true);
        return item;
    });
}

} // namespace Media
} // namespace CmdImpl
