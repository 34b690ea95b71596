#include "actions/commands/zsyssetting.h"

#include <QStringList>

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfigdefaults.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

namespace {

// Whether a setting of these sync roles is taken over by a host of the network role.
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

SysSetting::SysSetting(const QVariantMap &values) : m_values(values)
{
    writeFields(*this);
}

SysSetting::SysSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SysSetting::redo()
{
    if (m_values.isEmpty())
        return;
    ZConfiger *config = ZConfiger::instance();
    const bool received = !ZCMD::ZCommandManager::instance()->isDirectExecution();
    const int role = hostLink()->role();
    QStringList written;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (received && !syssettingSyncedFor(config->syncRoles(it.key()), role))
            continue;
        config->setConfigValue(it.key(), it.value());
        written << it.key();
    }
    zmsg::post<ZMsg::SettingsChanged>(nullptr, written);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
