// The golden table's rows of actions/commands: every class its init registers.
#include <QPainter>
#include <QPixmap>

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
#include "actions/commands/cmdeffectparams.h"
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
#include "base/core/zcommandpacks.h"
#include "commandpackrows.h"
#include "commandpackvalues.h"
#include "model/audio/audioplayitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zplayproperty.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/timecode/timecodepreplansorder.h"
#include "model/show/st_filereplacemapstru.h"
#include "model/show/st_programfileinfostru.h"
#include "model/show/st_programlayerinfostru.h"
#include "model/show/zcontrolitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramlotteryitem.h"
#include "model/stage/st_monitorinfostru.h"
#include "model/stage/zstageitem.h"

namespace goldenpacks {
namespace {

const qint64 Clock = 9000000000123LL;
const int BlackFade = 640;

// The positional pack a peer sends for a class that has no argument constructor, written by the
// command base's own positional writer.
class PositionalPack : public ZCMD::ZCommandAction
{
public:
    int type() const override { return 0; }
    void redo() override {}
    using ZCMD::ZCommandAction::writeArg;
};

ZDataPack positional(const QVariantList &values)
{
    PositionalPack args;
    for (int i = 0; i < values.size(); ++i)
        args.writeArg(i, values.at(i));
    return args.pack();
}

// Children copied under the record child at the position.
ZDataPack withRecord(ZDataPack pack, int position, const ZDataPack &children)
{
    ZDataPack record = ZCMD::appendIndexedChild(pack, position);
    for (const ZDataPack &child : children.children())
        record.appendChild(child.clone());
    return pack;
}

RenderEffectParams effectParams()
{
    return {RenderEffectParam(QStringLiteral("width"), 0, 24.5f), RenderEffectParam(QStringLiteral("ph"), 0, 0.125),
            RenderEffectParam(QStringLiteral("on"), 1, true), RenderEffectParam(QStringLiteral("count"), 2, -7)};
}

ZDataPack preplanRecord(ZPrePlanMediaItem *preplan)
{
    ZDataPack record;
    preplan->writePack(record);
    return record;
}

QList<st_ProgramFileInfoStru> fileRecords()
{
    return {fileRecord(1), fileRecord(2)};
}

QStringList guids(int first, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << guid(first + i);
    return list;
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

QVector<PackRow> showCommandRows()
{
    using namespace CmdImpl;
    return {
        GOLDEN_ROW(CmdImpl::AudioPlay::AddAudioItem, guids(0x501, 3),
                   QStringList{text("/音乐/开场.mp3"), text("/音乐/颁奖.wav"), text("/音乐/结束.flac")}),
        GOLDEN_PACK_ROW(CmdImpl::ProgramFile::AddEffect,
                        withRecord(positional({o.file->guid(), 9}), 2, CmdImpl::effectParamsToPack(effectParams()))),
        GOLDEN_ROW(CmdImpl::ProgramFile::AddEffectEx, o.file->guid(), effectPack()),
        GOLDEN_PACK_ROW(CmdImpl::Preplan::AddMainKV,
                        positional({text("主画面预案"), guid(0x1001), o.group->guid(), true, pictureBytes(), true,
                                    o.program->guid()})),
        // The screens' GUIDs are made by the builder
        GOLDEN_ROW(CmdImpl::Monitor::AddMonitor, guid(0x401), monitorRecord(1), true).withFreshGuids(),
        GOLDEN_ROW(CmdImpl::TimeCodeCommand::AddOrder, timeCodeOrder()),
        // A group that is not in view makes no still of the stage: the picture a peer receives is
        // put in the pack, so the row carries one
        GOLDEN_PACK_ROW(CmdImpl::Preplan::AddPreplanEx, [&o] {
            ZDataPack pack = CmdImpl::Preplan::AddPreplanEx(guid(0x62), preplanRecord(o.secondPreplan), 3).pack().clone();
            pack.setValue(ZDataPack::indexedKey(2), pictureBytes());
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Preplan::AddPreplanRemote,
                   QStringList{o.preplan->guid(), guid(0x79), o.secondPreplan->guid()}),
        GOLDEN_ROW(CmdImpl::Monitor::AddScreen, guid(0x402), monitorRecord(2)),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioGlobalMuteSet, true),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioGlobalVolumeSet, 37),
        // The entries' missing and played flags are the list's run-time state, not carried
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioItemBaseSet, guids(0x501, 3),
                   AudioPlay::AudioItemBaseSet::Volume | AudioPlay::AudioItemBaseSet::ShortCut
                       | AudioPlay::AudioItemBaseSet::Path,
                   QList<AudioPlayItem__>{audioEntry(1), audioEntry(2), audioEntry(3)}),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioItemPlayPause, guid(0x502), true),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioItemSeek, guid(0x503), 733),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioItemSelect, guid(0x504)),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioItemStop, guid(0x505)),
        GOLDEN_ROW(CmdImpl::AudioPlay::AudioResetPlayedState),
        // The record's layerIndex and mask are not packed; the redo reads neither
        // The clone ID the builder takes from the file item, as a cloned item's sender writes it
        GOLDEN_PACK_ROW(CmdImpl::ProgramFile::BaseSetting, [&o] {
            ZDataPack pack = CmdImpl::ProgramFile::BaseSetting(o.file->guid(), 0x1FFFFLL | (qint64(1) << 40),
                                                              fileRecord(3),
                                                              QMap<int, bool>{{1, true}, {64, false}, {4096, true}})
                                 .pack()
                                 .clone();
            pack.setValue(ZDataPack::indexedKey(4), guid(0x61));
            return pack;
        }()),
        // One new file GUID per media GUID, made by the builder
        GOLDEN_ROW(CmdImpl::UserCommand::BatchProducedPreplans, guids(0x1101, 2), guids(0x1111, 3), o.file->guid(),
                   o.group->guid())
            .withFreshGuids(),
        // The instance GUID is made by the builder
        GOLDEN_ROW(CmdImpl::ProgramFile::BatchReplaceBegin,
                   QList<st_FileReplaceMapStru>{replaceEntry(1), replaceEntry(2)}, o.video, true, true, true, true)
            .withFreshGuids(),
        GOLDEN_ROW(CmdImpl::ProgramFile::BatchReplaceEnd, guids(0x1201, 3), guids(0x1211, 3), Clock, true),
        GOLDEN_ROW(CmdImpl::ProgramFile::BatchReplaceNewCore, guids(0x1221, 3)),
        GOLDEN_ROW(CmdImpl::Preplan::BindMainKV, o.preplan, QStringLiteral("Ctrl+Alt+F7")),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::BlackScreenBegin, false),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::BlackScreenEnd, false, Clock, 750),
        GOLDEN_ROW(CmdImpl::UserCommand::BlackSwitch, true, &BlackFade),
        GOLDEN_ROW(CmdImpl::Preplan::CachePrePlan, o.preplan, true, true),
        GOLDEN_ROW(CmdImpl::ProgramFile::ChangeRenderRect, rectChanges()),
        GOLDEN_PACK_ROW(CmdImpl::Preplan::ClearCache, ZDataPack()),
        GOLDEN_ROW(CmdImpl::Program::ClearProgram, QStringList{o.program->guid(), o.secondProgram->guid()}, true),
        GOLDEN_ROW(CmdImpl::Canvas::ClearStage, o.stage->guid(), true),
        // The instruction's GUID is made by the builder; the builder leaves the name empty, a peer
        // reads the one the pack holds
        GOLDEN_PACK_ROW(CmdImpl::Control::Add, [&o] {
            ZDataPack pack = CmdImpl::Control::Add(o.layer, 2, 3300).pack().clone();
            pack.setValue(ZDataPack::indexedKey(4), text("片尾标签"));
            return pack;
        }())
            .withFreshGuids(),
        GOLDEN_ROW(CmdImpl::Control::ChangeControl, o.control),
        GOLDEN_ROW(CmdImpl::Control::ChangeLayer, o.control, o.secondLayer),
        GOLDEN_ROW(CmdImpl::Control::Remove, o.control),
        GOLDEN_PACK_ROW(CmdImpl::Canvas::CopyOutputToPreedit, [] {
            ZDataPack pack;
            ZCMD::writeStringMap(pack, 0, guidMap(0x1301));
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::TimeCodeCommand::CurrentTimeCodePreplanChange, guid(0x611)),
        GOLDEN_ROW(CmdImpl::TimeCodeCommand::DeleteOrder, guid(0x600)),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::DevSetting, settingsMap()),
        GOLDEN_ROW(CmdImpl::Effect::EffectOnOff, o.file, 5, true),
        GOLDEN_PACK_ROW(CmdImpl::Effect::EffectUpdate, [&o] {
            ZDataPack pack = positional({o.file->guid(), 3});
            ZCMD::appendIndexedChild(pack, 2).appendChild(effectPack());
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::ProgramFile::EnableEffect, o.file->guid(), 9, true),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::PlayPause,
                   QStringList{o.stage->guid(), o.program->guid(), o.file->guid(), o.preplan->guid()}, true, Clock),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::Stop, o.program->guid(), Clock + 1),
        GOLDEN_ROW(CmdImpl::Preplan::KVShortCutBind, o.preplan, 4),
        GOLDEN_ROW(CmdImpl::Preplan::KVShortCutBind2, o.secondPreplan, 6),
        // The layer's GUID is made by the builder
        GOLDEN_ROW(CmdImpl::Layer::Add, o.program, 2).withFreshGuids(),
        GOLDEN_ROW(CmdImpl::Layer::Change, o.layer, layerRecord()),
        GOLDEN_ROW(CmdImpl::Layer::Move, o.layer, 3),
        GOLDEN_ROW(CmdImpl::Layer::Remove, o.secondLayer),
        GOLDEN_ROW(CmdImpl::ProgramFile::LineEditEffect, o.secondFile->guid(), 28, true),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::Lock, true),
        GOLDEN_ROW(CmdImpl::ProgramFile::LotteryModeChange, o.lotteryFile, 2),
        GOLDEN_PACK_ROW(CmdImpl::ProgramFile::ModifyEffect, [&o] {
            ZDataPack pack =
                withRecord(positional({o.file->guid(), 2}), 2, CmdImpl::effectParamsToPack(effectParams()));
            pack.setValue(ZDataPack::indexedKey(3), text("遮罩文本"));
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::ProgramFile::ModifyEffectEx, o.file->guid(), QVariant(text("10;320,180;1.5,2.5")),
                   effectPack()),
        GOLDEN_ROW(CmdImpl::Preplan::ModifyPrePlanAttr, o.preplan->guid(), text("预案改名"), fileRecords(), 1),
        GOLDEN_ROW(CmdImpl::Preplan::ModifyPrePlanEffTime, o.preplan->guid(), 5000000000LL, -1500),
        GOLDEN_ROW(CmdImpl::Preplan::ModifyPrePlanTimCodeLoop, o.preplan, true, 8000000000LL),
        GOLDEN_ROW(CmdImpl::Preplan::ModifyPrePlanTimCodeSend, o.secondPreplan, true, -250),
        // The record's locked flag is not packed: a peer's redo sets its monitor unlocked
        GOLDEN_ROW(CmdImpl::Monitor::Modify, guid(0x403), monitorRecord(3)),
        GOLDEN_ROW(CmdImpl::Monitor::Remove, guid(0x404)),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::MouseHiddenOnOutScreen, true),
        GOLDEN_ROW(CmdImpl::ProgramFile::OfficeSetting, o.file->guid(), true, 12),
        // Opened to be inserted: the invoke type over the pre-plan's own
        GOLDEN_PACK_ROW(CmdImpl::UserCommand::OpenPreplan, [&o] {
            CmdImpl::UserCommand::OpenPreplan open(o.preplan->guid(), guid(0x1401), guidMap(0x1411), o.stage->guid(), 2);
            open.setInvokeType(1);
            return open.pack().clone();
        }()),
        GOLDEN_ROW(CmdImpl::ProgramFile::PlayListSpecifyPlayPause, o.file->guid(), true, 3, Clock),
        GOLDEN_ROW(CmdImpl::UserCommand::PreeditOutput, guids(0x1501, 3), guidMap(0x1511)),
        // The fixture's pre-edit stage holds no program, so the GUID map of its copies is put in
        // the pack as a sender with programs there writes it
        GOLDEN_PACK_ROW(CmdImpl::Canvas::PreeditOutputBegin, [] {
            ZDataPack pack;
            ZCMD::field::writeMapValues(pack, 0, guidMap(0x1531));
            ZCMD::field::writeList(pack, 1, guids(0x1521, 3));
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Canvas::PreeditOutputEnd, Clock, 480, CmdImpl::Canvas::PreeditOutputEnd::Fade),
        GOLDEN_ROW(CmdImpl::Preplan::PreOpen, o.preplan, guid(0x1601), guidMap(0x1611), o.stage),
        GOLDEN_ROW(CmdImpl::Preplan::AddPrePlanGroup, guid(0x1621), text("预案组二"), o.group),
        GOLDEN_PACK_ROW(CmdImpl::Preplan::Insert, [&o] {
            ZDataPack pack = positional({o.preplan->guid(), o.stage->guid()});
            ZCMD::writeStringMap(pack, 2, guidMap(0x1631));
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Preplan::PreplanSeek, o.preplan->guid(), 7000000000LL),
        GOLDEN_ROW(CmdImpl::ProgramFile::Add, guid(0x1701), o.video->guid(), o.layer->guid(), quad(60), 3, true),
        GOLDEN_ROW(CmdImpl::ProgramFile::Clone, guid(0x1702), o.file->guid(), o.video->guid(), quad(70),
                   o.layer->guid(), false, guid(0x1703)),
        // The pasted content takes a new GUID made by the builder
        GOLDEN_ROW(CmdImpl::ProgramFile::Copy, o.layer, copiedFilePack()).withFreshGuids(),
        GOLDEN_ROW(CmdImpl::ProgramFile::Lock, o.file->guid(), true),
        GOLDEN_ROW(CmdImpl::ProgramFile::MoveLayer, o.file, o.secondLayer),
        GOLDEN_ROW(CmdImpl::ProgramFile::PlayPause, QStringList{o.file->guid(), o.secondFile->guid(), guid(0x44)},
                   QList<bool>{true, false, true}, Clock),
        GOLDEN_ROW(CmdImpl::ProgramFile::Reload, o.file->guid()),
        GOLDEN_ROW(CmdImpl::ProgramFile::Remove, o.secondFile->guid()),
        GOLDEN_ROW(CmdImpl::ProgramFile::Seek, o.file->guid(), 6000000001LL),
        GOLDEN_ROW(CmdImpl::ProgramFile::SetMute, o.file->guid(), true),
        GOLDEN_ROW(CmdImpl::ProgramFile::SetVolume, o.file->guid(), 42),
        GOLDEN_ROW(CmdImpl::Program::GroupSeek, true, 6000000002LL),
        GOLDEN_ROW(CmdImpl::Program::PlayPause, QStringList{o.program->guid(), o.secondProgram->guid()}, true, Clock),
        GOLDEN_ROW(CmdImpl::Program::PlayPauseEx, o.program->guid(), true, true,
                   QList<ZProgramFileItemBase *>{o.file, o.secondFile}, Clock),
        GOLDEN_ROW(CmdImpl::Program::Seek, QStringList{o.program->guid(), o.secondProgram->guid()}, 6000000003LL,
                   Clock),
        GOLDEN_ROW(CmdImpl::Program::SetDuration, o.program, 7200000),
        GOLDEN_ROW(CmdImpl::Program::Stop, o.secondProgram->guid(), Clock),
        GOLDEN_ROW(CmdImpl::Preplan::PushOut, o.preplan, false, Clock),
        GOLDEN_PACK_ROW(CmdImpl::GlobalCtrl::Quit, ZDataPack()),
        GOLDEN_ROW(CmdImpl::AudioPlay::RemoveAudioItem, guids(0x501, 3)),
        GOLDEN_PACK_ROW(CmdImpl::Preplan::RemoveCache, positional({o.preplan->guid()})),
        GOLDEN_ROW(CmdImpl::ProgramFile::RemoveEffect, o.file->guid(), 9),
        GOLDEN_ROW(CmdImpl::Program::RemoveProgram, o.secondProgram),
        // The instance GUID is made by the builder. The shared engine object is not packed: a
        // peer's rebuilt command opens an engine object of its own
        GOLDEN_ROW(CmdImpl::ProgramFile::ReplaceBegin, guid(0x1801), o.file->guid(), o.layer, o.video,
                   o.program->guid(), quad(80), true, nullptr, true, true)
            .withFreshGuids(),
        GOLDEN_ROW(CmdImpl::ProgramFile::ReplaceEnd, guid(0x1802), o.file, Clock),
        // The instance GUID is made by the builder
        GOLDEN_ROW(CmdImpl::UserCommand::ReplaceFileW, QStringList{o.file->guid(), o.secondFile->guid()},
                   o.video->guid(), guidMap(0x1811), true, true)
            .withFreshGuids(),
        GOLDEN_PACK_ROW(CmdImpl::ProgramFile::ReplaceNewCore, positional({o.file->guid()})),
        GOLDEN_ROW(CmdImpl::TimeCodeCommand::SetCurrentUseOrder, 2),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::SetMute, false),
        GOLDEN_ROW(CmdImpl::TimeCodeCommand::SetOrder, timeCodeOrder()),
        // reserved2 is not packed; nothing reads it
        GOLDEN_ROW(CmdImpl::ProgramFile::SetPlayProperty, o.file->guid(), playProperty()),
        GOLDEN_PACK_ROW(CmdImpl::Program::SetPointTime, positional({o.program->guid(), 98765})),
        GOLDEN_ROW(CmdImpl::Canvas::SetPreviewMode, 2),
        GOLDEN_ROW(CmdImpl::ProgramFile::SetRenderLevel, o.file->guid(), 3),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::SetVolume, 63),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::SetWindowLayout, text("布局:左侧媒体库|右侧时间线")),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::SetWorkMode, true, true),
        GOLDEN_PACK_ROW(CmdImpl::GlobalCtrl::SetZetaMode, positional({true, true})),
        GOLDEN_ROW(CmdImpl::UserCommand::StagePlayControl, QStringList{o.stage->guid(), guid(0x82)},
                   CmdImpl::UserCommand::StagePlayControl::Pause, true),
        GOLDEN_ROW(CmdImpl::Program::SwapProgram, o.program, o.secondProgram),
        GOLDEN_ROW(CmdImpl::Preplan::UpdatePrePlan, o.preplan->guid(), 3, programsPack()),
        GOLDEN_ROW(CmdImpl::Monitor::UpdateScreenLayer, guids(0x405, 3)),
        GOLDEN_ROW(CmdImpl::UserCommand::CopyOutputToPreedit, guidMap(0x1901)),
        // The output parameters are not stored and travel as zeros
        GOLDEN_ROW(CmdImpl::Monitor::ZetaCardPortModify, zetaOutputPort(), 1, true),
        GOLDEN_ROW(CmdImpl::GlobalCtrl::SysSetting, settingsMap()),
    };
}

} // namespace goldenpacks
