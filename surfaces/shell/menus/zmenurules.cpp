#include "surfaces/shell/menus/zmenurules.h"

#include "model/project/document/zprojectmanager.h"
#include "platform/zconfig/zconfiger.h"

namespace ZMenuRules {

int workRole()
{
    const int role = ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    return role > 0 ? role : 2;
}

bool isStudyEdition()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Study");
}

bool projectOpen()
{
    return ZProjectManager::instance()->isProjectOpen();
}

bool settingBool(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

} // namespace ZMenuRules
