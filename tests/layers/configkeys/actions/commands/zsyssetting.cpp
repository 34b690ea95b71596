#include "actions/commands/zsyssetting.h"

#include "zconfigdefaults.h"
#include "zconfiger.h"

namespace {
bool syssettingSyncedFor(unsigned syncRoles, int networkRole)
{
    unsigned wanted = 0;
    if (networkRole & 0x04)
        wanted |= SyncRoleBackup;
    if (networkRole & 0x10)
        wanted |= SyncRoleDisplay;
    return (syncRoles & wanted) != 0;
}
} // namespace

void SysSetting::redo()
{
    ZConfiger *config = ZConfiger::instance();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (received() && !syssettingSyncedFor(config->syncRoles(it.key()), role()))
            continue;
        config->setConfigValue(it.key(), it.value());
    }
}
