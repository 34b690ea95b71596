#include "actions/commands/cmdlock.h"

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

Lock::Lock(bool locked) : m_locked(locked)
{
    writeFields(*this);
}

Lock::Lock(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Lock::redo()
{
    if (hostLink()->role() == 4)
        return;
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), m_locked);
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
