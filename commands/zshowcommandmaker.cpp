// The commands layer's maker of the commands the show model runs, and the flows it starts; installed
// when the library loads.
#include "ishowcommands.h"

#include "cmdaddeffectex.h"
#include "cmdbatchreplacebegin.h"
#include "cmdbatchreplaceend.h"
#include "cmdbatchreplacenewcore.h"
#include "cmdclearprogram.h"
#include "cmdclearstage.h"
#include "cmdcontrolchangecontrol.h"
#include "cmdcontrolremove.h"
#include "cmdenableeffect.h"
#include "cmdglobalplaypause.h"
#include "cmdlayerchange.h"
#include "cmdlineediteffect.h"
#include "cmdmodifyeffectex.h"
#include "cmdofficechangepage.h"
#include "cmdopenpreplan.h"
#include "cmdpreeditoutputbegin.h"
#include "cmdpreeditoutputend.h"
#include "cmdprogramfileclone.h"
#include "cmdprogramfileplaypause.h"
#include "cmdprogramfileremove.h"
#include "cmdprogramfileseek.h"
#include "cmdprogramgroupseek.h"
#include "cmdprogramplaypauseex.h"
#include "cmdprogramseek.h"
#include "cmdprogramsetduration.h"
#include "cmdremoveeffect.h"
#include "cmdreplacebegin.h"
#include "cmdreplaceend.h"
#include "cmdsetrenderlevel.h"
#include "istagedirectory.h"
#include "st_programlayerinfostru.h"
#include "zcontrolitem.h"
#include "zmediaitembase.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zpreplanopen.h"
#include "zsafeobjectregistry.h"

namespace {

static_assert(int(IShowCommands::PreplanDurations) == int(CmdImpl::Canvas::PreeditOutputEnd::PreplanDurations) &&
                  int(IShowCommands::Cut) == int(CmdImpl::Canvas::PreeditOutputEnd::Cut) &&
                  int(IShowCommands::Fade) == int(CmdImpl::Canvas::PreeditOutputEnd::Fade),
              "the pre-edit output modes are the command's");

class ShowCommandMaker final : public IShowCommands
{
public:
    ZCMD::ZCommandPtr fileSeek(const QString &fileGuid, qint64 position) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Seek(fileGuid, position));
    }
    ZCMD::ZCommandPtr filePlayPause(const QString &fileGuid, bool play, qint64 clock) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::PlayPause(fileGuid, play, clock));
    }
    ZCMD::ZCommandPtr fileRemove(const QString &fileGuid) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Remove(fileGuid));
    }
    ZCMD::ZCommandPtr fileSetRenderLevel(const QString &fileGuid, int level) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::SetRenderLevel(fileGuid, level));
    }
    ZCMD::ZCommandPtr fileClone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid,
                                const PointRect &dstRect) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Clone(guid, sourceGuid, mediaGuid, dstRect));
    }
    ZCMD::ZCommandPtr fileReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer,
                                       ZMediaItemBase *media, const QString &programGuid, const PointRect &dstRect,
                                       bool builderFlag, IZorvaneMedia *sharedCore, bool keepCloneAndModes,
                                       bool keepClone) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ReplaceBegin(
            guid, oldGuid, layer, media, programGuid, dstRect, builderFlag, sharedCore, keepCloneAndModes, keepClone));
    }
    ZCMD::ZCommandPtr fileReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ReplaceEnd(oldGuid, newItem, switchTime));
    }
    ZCMD::ZCommandPtr fileBatchReplaceBegin(const QList<st_FileReplaceMapStru> &records, ZMediaItemBase *media,
                                            bool builderFlag, bool keepCloneAndModes, bool keepClone,
                                            bool independent) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BatchReplaceBegin(records, media, builderFlag,
                                                                            keepCloneAndModes, keepClone, independent));
    }
    ZCMD::ZCommandPtr fileBatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids, qint64 switchTime,
                                          bool noTransition) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BatchReplaceEnd(oldGuids, newGuids, switchTime, noTransition));
    }
    ZCMD::ZCommandPtr fileBatchReplaceNewCore(const QStringList &fileGuids) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BatchReplaceNewCore(fileGuids));
    }
    ZCMD::ZCommandPtr fileAddEffect(const QString &fileGuid, const ZDataPack &effect) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::AddEffectEx(fileGuid, effect));
    }
    ZCMD::ZCommandPtr fileRemoveEffect(const QString &fileGuid, int type) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::RemoveEffect(fileGuid, type));
    }
    ZCMD::ZCommandPtr fileEnableEffect(const QString &fileGuid, int type, bool enable) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::EnableEffect(fileGuid, type, enable));
    }
    ZCMD::ZCommandPtr fileLineEditEffect(const QString &fileGuid, int type, bool lineEdit) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::LineEditEffect(fileGuid, type, lineEdit));
    }
    ZCMD::ZCommandPtr fileModifyEffect(const QString &fileGuid, const QVariant &maskText,
                                       const ZDataPack &effect) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ModifyEffectEx(fileGuid, maskText, effect));
    }
    ZCMD::ZCommandPtr fileModifyEffectOwnPack(const QString &fileGuid, const QVariant &maskText,
                                              ZDataPack &&effect) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ModifyEffectEx(
            fileGuid, maskText, std::move(effect), CmdImpl::ProgramFile::ModifyEffectEx::OwnPack{}));
    }
    ZCMD::ZCommandPtr programSeek(const QString &programGuid, qint64 position, qint64 clock) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Program::Seek(programGuid, position, clock));
    }
    ZCMD::ZCommandPtr programGroupSeek(bool outputSide, qint64 position) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Program::GroupSeek(outputSide, position));
    }
    ZCMD::ZCommandPtr programPlayPauseEx(const QString &programGuid, bool play, bool programPlays,
                                         const QList<ZProgramFileItemBase *> &files, qint64 clock) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Program::PlayPauseEx(programGuid, play, programPlays, files, clock));
    }
    ZCMD::ZCommandPtr programSetDuration(ZProgramItem *program, int duration) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Program::SetDuration(program, duration));
    }
    ZCMD::ZCommandPtr programClear(const QStringList &programGuids, bool clearLayers) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Program::ClearProgram(programGuids, clearLayers));
    }
    ZCMD::ZCommandPtr globalPlayPause(const QString &target, bool play, qint64 clock) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::PlayPause(target, play, clock));
    }
    ZCMD::ZCommandPtr stageClear(const QString &stageGuid, bool force) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Canvas::ClearStage(stageGuid, force));
    }
    ZCMD::ZCommandPtr openPreplan(const QString &preplanGuid, const QString &instanceGuid,
                                  const QMap<QString, QString> &guidMap, const QString &stageGuid,
                                  int playMode) override
    {
        return ZCMD::ZCommandPtr(
            new CmdImpl::UserCommand::OpenPreplan(preplanGuid, instanceGuid, guidMap, stageGuid, playMode));
    }
    ZCMD::ZCommandPtr preeditOutputBegin(const QStringList &newGuids) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Canvas::PreeditOutputBegin(newGuids));
    }
    ZCMD::ZCommandPtr preeditOutputEnd(qint64 time, int fadeMs, int mode) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Canvas::PreeditOutputEnd(time, fadeMs, mode));
    }
    ZCMD::ZCommandPtr layerChange(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info) override
    {
        return QSharedPointer<CmdImpl::Layer::Change>::create(layer, info);
    }
    ZCMD::ZCommandPtr controlRemove(ZControlItem *control) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Control::Remove(control));
    }
    ZCMD::ZCommandPtr controlChange(ZControlItem *control) override
    {
        return QSharedPointer<CmdImpl::Control::ChangeControl>::create(control);
    }
    ZCMD::ZCommandPtr officeChangePage(ZMediaItemBase *media, int page) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::OfficeChanagePage(media, page));
    }
    void openEndActionPreplan(bool followLibrary, const QString &preplanGuid, bool outputSide) override
    {
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        ZPrePlanMediaItem *next = nullptr;
        if (followLibrary) {
            auto *current = dynamic_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->currentItem());
            if (!current)
                return;
            next = dynamic_cast<ZPrePlanMediaItem *>(rootPrePlanEntry(current));
            if (!next || !registry->isAlive(next))
                return;
        } else {
            next = dynamic_cast<ZPrePlanMediaItem *>(registry->find(preplanGuid));
            if (!next)
                return;
        }
        ZStageItem *stage =
            stageDirectory()->findStage(outputSide ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
        openPrePlanAtOnce(next, stage, 2, true);
    }
};

const bool installed = [] {
    installShowCommands(new ShowCommandMaker);
    return true;
}();

} // namespace
