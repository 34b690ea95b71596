#include "externalfixture.h"

#include "drivers/external/midi/zmidiin.h"

#include "artnetsender.h"
#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdsetvolume.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "model/project/document/zprojectmanager.h"

namespace externaltest {

void ExternalControlTest::SetUp()
{
    // The defaults as the managers were made, taken before any test changed them
    static const ZDmxManager::Table dmxDefaults = ZDmxManager::instance()->invokeConfs();
    static const ZMidiExtrnalControlManager::Table midiDefaults = ZMidiExtrnalControlManager::instance()->invokeConfs();
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("RealMode"), true);
    config->setConfigValue(QStringLiteral("Volume"), 20);
    config->setConfigValue(QStringLiteral("Mute"), false);
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    config->setConfigValue(QStringLiteral("DMXSubNet"), 0);
    config->setConfigValue(QStringLiteral("DMXUniverse"), 0);
    ZDmxManager *dmx = ZDmxManager::instance();
    for (auto it = dmxDefaults.cbegin(); it != dmxDefaults.cend(); ++it)
        dmx->setInvokeConf(ExternalControlID(it.key()), it.value());
    dmx->setStudying(false);
    dmx->setStudyAccepting(false);
    ZMidiExtrnalControlManager *midi = ZMidiExtrnalControlManager::instance();
    for (auto it = midiDefaults.cbegin(); it != midiDefaults.cend(); ++it)
        midi->setInvokeConf(ExternalControlID(it.key()), it.value());
    midi->studying = false;
    midi->studyAccepting = false;
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    dmx->onControlInput(frame());
    ZCMD::pendingCommands().clear();
}

void ExternalControlTest::TearDown()
{
    ZCMD::pendingCommands().clear();
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}

QList<ZCMD::ZCommandPtr> ExternalControlTest::pending()
{
    return ZCMD::pendingCommands();
}

QList<int> ExternalControlTest::pendingTypes()
{
    QList<int> types;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands())
        types.append(command->type());
    return types;
}

QList<int> ExternalControlTest::volumes()
{
    QList<int> list;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (auto *volume = dynamic_cast<CmdImpl::GlobalCtrl::SetVolume *>(command.data()))
            list.append(volume->volume());
    }
    return list;
}

int ExternalControlTest::stageModes(int mode)
{
    int count = 0;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        auto *control = dynamic_cast<CmdImpl::UserCommand::StagePlayControl *>(command.data());
        count += control && control->mode() == mode ? 1 : 0;
    }
    return count;
}

QList<bool> ExternalControlTest::blackSwitches()
{
    QList<bool> list;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (auto *black = dynamic_cast<CmdImpl::UserCommand::BlackSwitch *>(command.data()))
            list.append(black->isBlack());
    }
    return list;
}

void ExternalControlTest::bindDmx(int id, int chno)
{
    st_DmxInvokeConfStru conf = ZDmxManager::instance()->invokeConf(ExternalControlID(id));
    conf.chno = chno;
    ZDmxManager::instance()->setInvokeConf(ExternalControlID(id), conf);
}

void ExternalControlTest::feedDmx(const QList<QPair<int, int>> &channels)
{
    ZDmxManager::instance()->onControlInput(frame(channels));
}

QStringList midiInputPorts()
{
    QStringList names;
    ZMidiIn *in = ZMidiIn::instance();
    for (const QString &id : in->devices().keys())
        names << in->portName(id.toInt());
    return names;
}

ECD_ID midiInputId(const QString &name)
{
    ZMidiIn *in = ZMidiIn::instance();
    for (const QString &id : in->devices().keys()) {
        if (in->portName(id.toInt()) == name)
            return id.toInt();
    }
    return ECD_ID();
}

} // namespace externaltest
