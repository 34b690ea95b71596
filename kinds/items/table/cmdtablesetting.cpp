#include "kinds/items/table/cmdtablesetting.h"


namespace CmdImpl {
namespace Media {

void TableSetting::redo()
{
    if (m_item)
        m_item->applyTableData(m_value);
}

} // namespace Media
} // namespace CmdImpl
