#pragma once

#include <vector>

// Which hosts of a group take over a changed setting.
enum ZConfigSyncRole : unsigned {
    SyncRoleNone = 0,
    SyncRoleDisplay = 1,
    SyncRoleBackup = 2,
    SyncRoleAll = SyncRoleDisplay | SyncRoleBackup,
};
