#include "actions/commands/cmddevsetting.h"

#include "engine/core/ivideoplayercom.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zshowengine.h"
#include "actions/commands/zsyssetting.h"

namespace CmdImpl {
namespace GlobalCtrl {

DevSetting::DevSetting(const QVariantMap &values) : m_values(values)
{
    writeFields(*this);
}

DevSetting::DevSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void DevSetting::redo()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const auto clockType = m_values.constFind(QStringLiteral("CoreClockType"));
    if (clockType != m_values.cend() && engine)
        engine->SetClockSource(clockType->toInt() == 0 ? 1 : 0);
    if (m_values.contains(QStringLiteral("DrawLine"))) {
        ZCMD::ZCommandPtr store(new SysSetting(m_values));
        store->setFlags(0);
        ZCMD::executeCommand(store);
    }
    const auto writeLog = m_values.constFind(QStringLiteral("CoreWriteLog"));
    if (writeLog != m_values.cend() && engine)
        engine->SetClockLog(writeLog->toBool() ? 1 : 0);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
