#include "surfaces/menus/window.h"

#include "actions/commands/zsyssetting.h"
#include "zconfiger.h"
#include "zconfigkeys.h"

namespace {
void queueSetting(const QString &key, const QVariant &value)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{key, value}})));
}

bool settingBool(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}
} // namespace

bool Window::onMenuExec(int id)
{
    switch (id) {
    case ZMenuId::TiqMode:
        queueSetting(QLatin1String(ZConfigKey::EnableZAR), !settingBool(ZConfigKey::EnableZAR));
        break;
    case ZMenuId::Role:
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{QStringLiteral("Role"), 2}})));
        break;
    default:
        break;
    }
    return true;
}

bool Window::isChecked(int id)
{
    if (id == ZMenuId::TiqMode)
        return settingBool(ZConfigKey::EnableZAR);
    return settingBool("AutoRun") || settingBool("Unattended") || ZConfiger::instance()->getConfigInt(QStringLiteral("Role")) == 2;
}
