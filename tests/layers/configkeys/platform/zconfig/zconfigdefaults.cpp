#include "zconfigdefaults.h"

#include "zconfigkeys.h"

const std::vector<ZConfigDefault> &zconfigDefaults()
{
    static const std::vector<ZConfigDefault> table = {
        {ZConfigKey::EnableZAR, false, SyncRoleNone},
        {"Volume", 100, SyncRoleAll},
        // A default nothing reads
        {"Orphan", 0, SyncRoleNone},
        {ZConfigKey::Interval, 5, SyncRoleNone},
        {"Slogan", QString(), SyncRoleNone},
        {"Preview", false, SyncRoleBackup},
    };
    return table;
}
