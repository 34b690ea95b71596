#include "kinds/items/cmdtablesetting.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<TableSetting> tableSettingRegistration(TableSetting::TypeId);
}

void TableSetting::redo()
{
    if (m_item)
        m_item->applyTableData(m_value);
}

} // namespace Media
} // namespace CmdImpl
