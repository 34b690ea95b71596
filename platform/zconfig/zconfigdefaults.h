#pragma once

#include <QString>
#include <QVariant>
#include <vector>

struct ZConfigDefault
{
    const char *key;
    QVariant value;
    unsigned roles;
};

// Keys known to the store with their defaults and network-synchronisation roles.
const std::vector<ZConfigDefault> &zconfigDefaults();

// Sync role bits: which hosts of a group take over a changed setting.
enum ZConfigSyncRole : unsigned {
    SyncRoleNone = 0,
    SyncRoleDisplay = 1,
    SyncRoleBackup = 2,
    SyncRoleAll = SyncRoleDisplay | SyncRoleBackup,
};
