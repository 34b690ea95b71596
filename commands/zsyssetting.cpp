#include "zsyssetting.h"

#include <QStringList>

#include "zconfiger.h"
#include "zmsgengine.h"

namespace CmdImpl {
namespace GlobalCtrl {

namespace {
const int kSysSettingChangedMsg = 1102;

void syssettingApply(const QVariantMap &values, QVariantMap *previous)
{
    ZConfiger *config = ZConfiger::instance();
    QStringList changed;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant before = config->configVariant(it.key());
        if (previous)
            previous->insert(it.key(), before);
        if (before == it.value() && before.userType() == it.value().userType())
            continue;
        config->setConfigValue(it.key(), it.value());
        changed << it.key();
    }
    if (!changed.isEmpty())
        ZMsgEngine::instance()->postMessage(kSysSettingChangedMsg, changed);
}
} // namespace

SysSetting::SysSetting(const QVariantMap &values)
    : ZCMD::ZCommandBase(kId)
    , m_values(values)
{
}

QVariant SysSetting::redo()
{
    m_previous.clear();
    syssettingApply(m_values, &m_previous);
    return true;
}

void SysSetting::undo()
{
    syssettingApply(m_previous, nullptr);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
