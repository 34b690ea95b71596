// Registers the factories of the commands by type id; called from the area's init.
#include "actions/commands/zactionscommandsinit.h"

#include "base/core/zcommandfactory.h"
#include "actions/commands/cmdaddaudioitem.h"
#include "actions/commands/cmdaddeffect.h"
#include "actions/commands/cmdaddeffectex.h"
#include "actions/commands/cmdaddmainkv.h"
#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddorder.h"
#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdaddpreplanremote.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/commands/cmdaudioglobalmuteset.h"
#include "actions/commands/cmdaudioglobalvolumeset.h"
#include "actions/commands/cmdaudioitembaseset.h"
#include "actions/commands/cmdaudioitemplaypause.h"
#include "actions/commands/cmdaudioitemseek.h"
#include "actions/commands/cmdaudioitemselect.h"
#include "actions/commands/cmdaudioitemstop.h"
#include "actions/commands/cmdaudioresetplayedstate.h"
#include "actions/commands/cmdbasesetting.h"
#include "actions/commands/cmdbatchproducedpreplans.h"
#include "actions/commands/cmdbatchreplacebegin.h"
#include "actions/commands/cmdbatchreplaceend.h"
#include "actions/commands/cmdbatchreplacenewcore.h"
#include "actions/commands/cmdbindmainkv.h"
#include "actions/commands/cmdblackscreenbegin.h"
#include "actions/commands/cmdblackscreenend.h"
#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdcachepreplan.h"
#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdclearcache.h"
#include "actions/commands/cmdclearprogram.h"
#include "actions/commands/cmdclearstage.h"
#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdcontrolchangecontrol.h"
#include "actions/commands/cmdcontrolchangelayer.h"
#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdcopyoutputtopreedit.h"
#include "actions/commands/cmdcurrenttimecodepreplanchange.h"
#include "actions/commands/cmddeleteorder.h"
#include "actions/commands/cmddevsetting.h"
#include "actions/commands/cmdeffectonoff.h"
#include "actions/commands/cmdeffectupdate.h"
#include "actions/commands/cmdenableeffect.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdglobalstop.h"
#include "actions/commands/cmdkvshortcutbind.h"
#include "actions/commands/cmdkvshortcutbind2.h"
#include "actions/commands/cmdlayeradd.h"
#include "actions/commands/cmdlayerchange.h"
#include "actions/commands/cmdlayermove.h"
#include "actions/commands/cmdlayerremove.h"
#include "actions/commands/cmdlineediteffect.h"
#include "actions/commands/cmdlock.h"
#include "actions/commands/cmdlotterymodechange.h"
#include "actions/commands/cmdmodifyeffect.h"
#include "actions/commands/cmdmodifyeffectex.h"
#include "actions/commands/cmdmodifypreplanattr.h"
#include "actions/commands/cmdmodifypreplanefftime.h"
#include "actions/commands/cmdmodifypreplantimcodeloop.h"
#include "actions/commands/cmdmodifypreplantimcodesend.h"
#include "actions/commands/cmdmonitormodify.h"
#include "actions/commands/cmdmonitorremove.h"
#include "actions/commands/cmdmousehiddenonoutscreen.h"
#include "actions/commands/cmdofficesetting.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdplaylistspecifyplaypause.h"
#include "actions/commands/cmdpreeditoutput.h"
#include "actions/commands/cmdpreeditoutputbegin.h"
#include "actions/commands/cmdpreeditoutputend.h"
#include "actions/commands/cmdpreopen.h"
#include "actions/commands/cmdpreplanaddpreplangroup.h"
#include "actions/commands/cmdpreplaninsert.h"
#include "actions/commands/cmdpreplanseek.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdprogramfilecopy.h"
#include "actions/commands/cmdprogramfilelock.h"
#include "actions/commands/cmdprogramfilemovelayer.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfilereload.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramfilesetmute.h"
#include "actions/commands/cmdprogramfilesetvolume.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramplaypauseex.h"
#include "actions/commands/cmdprogramseek.h"
#include "actions/commands/cmdprogramsetduration.h"
#include "actions/commands/cmdprogramstop.h"
#include "actions/commands/cmdpushout.h"
#include "actions/commands/cmdquit.h"
#include "actions/commands/cmdremoveaudioitem.h"
#include "actions/commands/cmdremovecache.h"
#include "actions/commands/cmdremoveeffect.h"
#include "actions/commands/cmdremoveprogram.h"
#include "actions/commands/cmdreplacebegin.h"
#include "actions/commands/cmdreplaceend.h"
#include "actions/commands/cmdreplacefilew.h"
#include "actions/commands/cmdreplacenewcore.h"
#include "actions/commands/cmdsetcurrentuseorder.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdsetorder.h"
#include "actions/commands/cmdsetplayproperty.h"
#include "actions/commands/cmdsetpointtime.h"
#include "actions/commands/cmdsetpreviewmode.h"
#include "actions/commands/cmdsetrenderlevel.h"
#include "actions/commands/cmdsetvolume.h"
#include "actions/commands/cmdsetwindowlayout.h"
#include "actions/commands/cmdsetworkmode.h"
#include "actions/commands/cmdsetzetamode.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "actions/commands/cmdswapprogram.h"
#include "actions/commands/cmdupdatepreplan.h"
#include "actions/commands/cmdupdatescreenlayer.h"
#include "actions/commands/cmdusercopyoutputtopreedit.h"
#include "actions/commands/cmdzetacardportmodify.h"
#include "actions/commands/zsyssetting.h"

void initActionsCommands()
{
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AddAudioItem>(CmdImpl::AudioPlay::AddAudioItem::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::AddEffect>(CmdImpl::ProgramFile::AddEffect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::AddEffectEx>(CmdImpl::ProgramFile::AddEffectEx::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::AddMainKV>(CmdImpl::Preplan::AddMainKV::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::AddMonitor>(CmdImpl::Monitor::AddMonitor::TypeId);
    ZCMD::registerCommandClass<CmdImpl::TimeCodeCommand::AddOrder>(CmdImpl::TimeCodeCommand::AddOrder::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::AddPreplanEx>(CmdImpl::Preplan::AddPreplanEx::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::AddPreplanRemote>(CmdImpl::Preplan::AddPreplanRemote::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::AddScreen>(CmdImpl::Monitor::AddScreen::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioGlobalMuteSet>(CmdImpl::AudioPlay::AudioGlobalMuteSet::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioGlobalVolumeSet>(CmdImpl::AudioPlay::AudioGlobalVolumeSet::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioItemBaseSet>(CmdImpl::AudioPlay::AudioItemBaseSet::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioItemPlayPause>(CmdImpl::AudioPlay::AudioItemPlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioItemSeek>(CmdImpl::AudioPlay::AudioItemSeek::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioItemSelect>(CmdImpl::AudioPlay::AudioItemSelect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioItemStop>(CmdImpl::AudioPlay::AudioItemStop::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::AudioResetPlayedState>(CmdImpl::AudioPlay::AudioResetPlayedState::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::BaseSetting>(CmdImpl::ProgramFile::BaseSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::BatchProducedPreplans>(CmdImpl::UserCommand::BatchProducedPreplans::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::BatchReplaceBegin>(CmdImpl::ProgramFile::BatchReplaceBegin::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::BatchReplaceEnd>(CmdImpl::ProgramFile::BatchReplaceEnd::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::BatchReplaceNewCore>(CmdImpl::ProgramFile::BatchReplaceNewCore::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::BindMainKV>(CmdImpl::Preplan::BindMainKV::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::BlackScreenBegin>(CmdImpl::GlobalCtrl::BlackScreenBegin::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::BlackScreenEnd>(CmdImpl::GlobalCtrl::BlackScreenEnd::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::BlackSwitch>(CmdImpl::UserCommand::BlackSwitch::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::CachePrePlan>(CmdImpl::Preplan::CachePrePlan::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ChangeRenderRect>(CmdImpl::ProgramFile::ChangeRenderRect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::ClearCache>(CmdImpl::Preplan::ClearCache::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::ClearProgram>(CmdImpl::Program::ClearProgram::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Canvas::ClearStage>(CmdImpl::Canvas::ClearStage::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Control::Add>(CmdImpl::Control::Add::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Control::ChangeControl>(CmdImpl::Control::ChangeControl::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Control::ChangeLayer>(CmdImpl::Control::ChangeLayer::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Control::Remove>(CmdImpl::Control::Remove::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Canvas::CopyOutputToPreedit>(CmdImpl::Canvas::CopyOutputToPreedit::TypeId);
    ZCMD::registerCommandClass<CmdImpl::TimeCodeCommand::CurrentTimeCodePreplanChange>(CmdImpl::TimeCodeCommand::CurrentTimeCodePreplanChange::TypeId);
    ZCMD::registerCommandClass<CmdImpl::TimeCodeCommand::DeleteOrder>(CmdImpl::TimeCodeCommand::DeleteOrder::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::DevSetting>(CmdImpl::GlobalCtrl::DevSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Effect::EffectOnOff>(CmdImpl::Effect::EffectOnOff::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Effect::EffectUpdate>(CmdImpl::Effect::EffectUpdate::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::EnableEffect>(CmdImpl::ProgramFile::EnableEffect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::PlayPause>(CmdImpl::GlobalCtrl::PlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::Stop>(CmdImpl::GlobalCtrl::Stop::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::KVShortCutBind>(CmdImpl::Preplan::KVShortCutBind::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::KVShortCutBind2>(CmdImpl::Preplan::KVShortCutBind2::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Layer::Add>(CmdImpl::Layer::Add::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Layer::Change>(CmdImpl::Layer::Change::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Layer::Remove>(CmdImpl::Layer::Remove::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::LineEditEffect>(CmdImpl::ProgramFile::LineEditEffect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::Lock>(CmdImpl::GlobalCtrl::Lock::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::LotteryModeChange>(CmdImpl::ProgramFile::LotteryModeChange::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ModifyEffect>(CmdImpl::ProgramFile::ModifyEffect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ModifyEffectEx>(CmdImpl::ProgramFile::ModifyEffectEx::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::ModifyPrePlanAttr>(CmdImpl::Preplan::ModifyPrePlanAttr::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::ModifyPrePlanEffTime>(CmdImpl::Preplan::ModifyPrePlanEffTime::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::ModifyPrePlanTimCodeLoop>(CmdImpl::Preplan::ModifyPrePlanTimCodeLoop::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::ModifyPrePlanTimCodeSend>(CmdImpl::Preplan::ModifyPrePlanTimCodeSend::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::Modify>(CmdImpl::Monitor::Modify::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::Remove>(CmdImpl::Monitor::Remove::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::MouseHiddenOnOutScreen>(CmdImpl::GlobalCtrl::MouseHiddenOnOutScreen::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::OfficeSetting>(CmdImpl::ProgramFile::OfficeSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::OpenPreplan>(CmdImpl::UserCommand::OpenPreplan::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::PlayListSpecifyPlayPause>(CmdImpl::ProgramFile::PlayListSpecifyPlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::PreeditOutput>(CmdImpl::UserCommand::PreeditOutput::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Canvas::PreeditOutputBegin>(CmdImpl::Canvas::PreeditOutputBegin::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Canvas::PreeditOutputEnd>(CmdImpl::Canvas::PreeditOutputEnd::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::PreOpen>(CmdImpl::Preplan::PreOpen::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::AddPrePlanGroup>(CmdImpl::Preplan::AddPrePlanGroup::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::Insert>(CmdImpl::Preplan::Insert::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::PreplanSeek>(CmdImpl::Preplan::PreplanSeek::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Add>(CmdImpl::ProgramFile::Add::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Clone>(CmdImpl::ProgramFile::Clone::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Copy>(CmdImpl::ProgramFile::Copy::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Lock>(CmdImpl::ProgramFile::Lock::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::MoveLayer>(CmdImpl::ProgramFile::MoveLayer::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::PlayPause>(CmdImpl::ProgramFile::PlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Reload>(CmdImpl::ProgramFile::Reload::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Remove>(CmdImpl::ProgramFile::Remove::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::Seek>(CmdImpl::ProgramFile::Seek::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::SetMute>(CmdImpl::ProgramFile::SetMute::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::SetVolume>(CmdImpl::ProgramFile::SetVolume::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::GroupSeek>(CmdImpl::Program::GroupSeek::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::PlayPause>(CmdImpl::Program::PlayPause::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::PlayPauseEx>(CmdImpl::Program::PlayPauseEx::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::Seek>(CmdImpl::Program::Seek::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::SetDuration>(CmdImpl::Program::SetDuration::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::Stop>(CmdImpl::Program::Stop::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::PushOut>(CmdImpl::Preplan::PushOut::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::Quit>(CmdImpl::GlobalCtrl::Quit::TypeId);
    ZCMD::registerCommandClass<CmdImpl::AudioPlay::RemoveAudioItem>(CmdImpl::AudioPlay::RemoveAudioItem::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::RemoveCache>(CmdImpl::Preplan::RemoveCache::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::RemoveEffect>(CmdImpl::ProgramFile::RemoveEffect::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::RemoveProgram>(CmdImpl::Program::RemoveProgram::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ReplaceBegin>(CmdImpl::ProgramFile::ReplaceBegin::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ReplaceEnd>(CmdImpl::ProgramFile::ReplaceEnd::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::ReplaceFileW>(CmdImpl::UserCommand::ReplaceFileW::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::ReplaceNewCore>(CmdImpl::ProgramFile::ReplaceNewCore::TypeId);
    ZCMD::registerCommandClass<CmdImpl::TimeCodeCommand::SetCurrentUseOrder>(CmdImpl::TimeCodeCommand::SetCurrentUseOrder::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SetMute>(CmdImpl::GlobalCtrl::SetMute::TypeId);
    ZCMD::registerCommandClass<CmdImpl::TimeCodeCommand::SetOrder>(CmdImpl::TimeCodeCommand::SetOrder::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::SetPlayProperty>(CmdImpl::ProgramFile::SetPlayProperty::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::SetPointTime>(CmdImpl::Program::SetPointTime::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Canvas::SetPreviewMode>(CmdImpl::Canvas::SetPreviewMode::TypeId);
    ZCMD::registerCommandClass<CmdImpl::ProgramFile::SetRenderLevel>(CmdImpl::ProgramFile::SetRenderLevel::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SetVolume>(CmdImpl::GlobalCtrl::SetVolume::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SetWindowLayout>(CmdImpl::GlobalCtrl::SetWindowLayout::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SetWorkMode>(CmdImpl::GlobalCtrl::SetWorkMode::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SetZetaMode>(CmdImpl::GlobalCtrl::SetZetaMode::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::StagePlayControl>(CmdImpl::UserCommand::StagePlayControl::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Program::SwapProgram>(CmdImpl::Program::SwapProgram::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Preplan::UpdatePrePlan>(CmdImpl::Preplan::UpdatePrePlan::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::UpdateScreenLayer>(CmdImpl::Monitor::UpdateScreenLayer::TypeId);
    ZCMD::registerCommandClass<CmdImpl::UserCommand::CopyOutputToPreedit>(CmdImpl::UserCommand::CopyOutputToPreedit::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Monitor::ZetaCardPortModify>(CmdImpl::Monitor::ZetaCardPortModify::TypeId);
    ZCMD::registerCommandClass<CmdImpl::GlobalCtrl::SysSetting>(CmdImpl::GlobalCtrl::SysSetting::TypeId);
    registerActionsCommands();
    installAudioPlayRunners();
}
