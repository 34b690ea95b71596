#include "actions/commands/cmdblackswitch.h"

#include "actions/commands/cmdblackscreenbegin.h"
#include "actions/commands/cmdblackscreenend.h"
#include "actions/commands/cmdsetmute.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/znetpointer.h"
#include "base/core/zshowengine.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
// Runs a nested step of the switch on this host only.
void runLocally(ZCMD::ZCommandBase *command)
{
    ZCMD::ZCommandPtr step(command);
    step->setFlags(0);
    ZCMD::executeCommand(step);
}
} // namespace

BlackSwitch::BlackSwitch(bool black, const int *fadeMs)
    : m_black(black),
      m_fadeMs(fadeMs ? *fadeMs : ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen")))
{
    writeFields(*this);
}

BlackSwitch::BlackSwitch(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

bool BlackSwitch::canExecute()
{
    return ZSwitchDetector::instance()->canSwitch() && ZCMD::ZCommandAction::canExecute();
}

void BlackSwitch::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::BlackSwitch));
    point.wait(2000, 302);
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")) == m_black)
        return;
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    point.wait(5000, 312);
    runLocally(new GlobalCtrl::BlackScreenBegin(m_black));
    point.wait(10000, 315);
    ZReadyWait::syncRequestOnMainEmpty(ZReadyWait::PreeditLoaded, 10000);
    point.wait(15000, 319);
    if (m_black && config->getConfigBool(QStringLiteral("BlackNoAudio")))
        runLocally(new GlobalCtrl::SetMute(true));
    else if (!m_black)
        GlobalCtrl::SetMute::restoreAfterBlack();
    point.wait(5000, 334);
    const qint64 clock = point.waitClock(5000, 339, [] { return QVariant(qint64(ZShowEngine::correctClock(2))); });
    // The fade length goes with the command, so work running meanwhile sees the stored setting
    runLocally(new GlobalCtrl::BlackScreenEnd(m_black, clock, qMax(0, m_fadeMs)));
}

} // namespace UserCommand
} // namespace CmdImpl
