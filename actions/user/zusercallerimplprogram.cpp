// The user-operation layer's program, file, monitor and global setting operations.
#include "actions/user/zusercallerimpl.h"

#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/commands/cmdbasesetting.h"
#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdmonitormodify.h"
#include "actions/commands/cmdmonitorremove.h"
#include "actions/commands/cmdofficesetting.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdprogramfilelock.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "actions/commands/cmdprogramfilereload.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramfilesetmute.h"
#include "actions/commands/cmdprogramfilesetvolume.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramstop.h"
#include "actions/commands/cmdreplacefilew.h"
#include "actions/commands/cmdsetmute.h"
#include "actions/commands/cmdsetrenderlevel.h"
#include "actions/commands/cmdsetvolume.h"
#include "actions/commands/cmdsetworkmode.h"
#include "actions/commands/cmdupdatescreenlayer.h"
#include "model/stage/st_monitorinfostru.h"
#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zshowengine.h"
#include "actions/commands/zsyssetting.h"
#include "actions/user/zuseroperationqueue.h"

namespace zusercallerimplprogram {
// The correction clock of play, pause and stop, read when the operation runs.
qint64 correctionClock()
{
    return qint64(ZShowEngine::correctClock(2));
}

bool keyHeld(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

const QString Invalid = QStringLiteral("invalid");
} // namespace zusercallerimplprogram

using namespace zuseroperation;

void ZUserCallerImpl::addMediaToLayer(const QString &mediaGuid, const QString &layerGuid, const PointRect &rect,
                                      int value, bool reuse)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *media = dynamic_cast<ZMediaItemBase *>(registry->find(mediaGuid));
    auto *layer = dynamic_cast<ZProgramLayerItem *>(registry->find(layerGuid));
    if (!media || !layer)
        return;
    ZProgramItem *program = layer->program();
    const bool shift = zusercallerimplprogram::keyHeld("RT_ShiftKeyPress");
    if (reuse && !shift) {
        QList<ZCoreMediaUser *> users;
        media->allCoreUsers(users);
        for (ZCoreMediaUser *user : qAsConst(users)) {
            auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
            if (!file || !program || file->program() != program || file->playState() == 3 || file->isIndependentPlay())
                continue;
            queue<CmdImpl::ProgramFile::Clone>(ZSafeObjectRegistry::createGuid(), file->guid(), mediaGuid, rect,
                                               layerGuid, true, zusercallerimplprogram::Invalid);
            return;
        }
    }
    queue<CmdImpl::ProgramFile::Add>(ZSafeObjectRegistry::createGuid(), mediaGuid, layerGuid, rect, value, shift);
}

void ZUserCallerImpl::cloneProgramFile(const QString &fileGuid)
{
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(fileGuid));
    if (!file)
        return;
    ZMediaItemBase *media = file->mediaItem();
    queue<CmdImpl::ProgramFile::Clone>(ZSafeObjectRegistry::createGuid(), fileGuid, media ? media->guid() : QString(),
                                       zusercallerimplprogram::Invalid, true, zusercallerimplprogram::Invalid);
}

void ZUserCallerImpl::removeProgramFile(const QString &fileGuid)
{
    queueFor<CmdImpl::ProgramFile::Remove>(fileGuid);
}

void ZUserCallerImpl::replaceFile(const QStringList &fileGuids, const QString &mediaGuid)
{
    QStringList files = fileGuids;
    QMap<QString, QString> newGuidByOld;
    CmdImpl::UserCommand::ReplaceFileW::collectReplaceTargets(files, newGuidByOld,
                                                              zusercallerimplprogram::keyHeld("RT_AltKeyPress"));
    const bool alt = zusercallerimplprogram::keyHeld("RT_AltKeyPress");
    const bool shift = zusercallerimplprogram::keyHeld("RT_ShiftKeyPress");
    queue<CmdImpl::UserCommand::ReplaceFileW>(files, mediaGuid, newGuidByOld, alt, shift);
}

void ZUserCallerImpl::playProgramFile(const QString &fileGuid)
{
    queueFor<CmdImpl::ProgramFile::PlayPause>(fileGuid, true, zusercallerimplprogram::correctionClock());
}

void ZUserCallerImpl::pauseProgramFile(const QString &fileGuid)
{
    queueFor<CmdImpl::ProgramFile::PlayPause>(fileGuid, false, zusercallerimplprogram::correctionClock());
}

void ZUserCallerImpl::stopProgramFile(const QString &fileGuid)
{
    if (!registered(fileGuid))
        return;
    queue<CmdImpl::ProgramFile::PlayPause>(fileGuid, false, zusercallerimplprogram::correctionClock());
    queue<CmdImpl::ProgramFile::Seek>(fileGuid, qint64(0));
}

void ZUserCallerImpl::seekProgramFile(const QString &fileGuid, qint64 position)
{
    queueFor<CmdImpl::ProgramFile::Seek>(fileGuid, position);
}

void ZUserCallerImpl::reloadProgramFile(const QString &fileGuid)
{
    queueFor<CmdImpl::ProgramFile::Reload>(fileGuid);
}

void ZUserCallerImpl::setFileRenderLevel(const QString &fileGuid, int level)
{
    queue<CmdImpl::ProgramFile::SetRenderLevel>(fileGuid, level);
}

void ZUserCallerImpl::lockProgramFile(const QString &fileGuid, bool locked)
{
    queueFor<CmdImpl::ProgramFile::Lock>(fileGuid, locked);
}

void ZUserCallerImpl::muteProgramFile(const QString &fileGuid, bool mute)
{
    queueFor<CmdImpl::ProgramFile::SetMute>(fileGuid, mute);
}

void ZUserCallerImpl::setFileVolume(const QString &fileGuid, int volume)
{
    queueFor<CmdImpl::ProgramFile::SetVolume>(fileGuid, volume);
}

void ZUserCallerImpl::fileBaseSetting(const QString &fileGuid, qint64 bits, const st_ProgramFileInfoStru &record,
                                      const QMap<int, bool> &extra)
{
    queueFor<CmdImpl::ProgramFile::BaseSetting>(fileGuid, bits, record, extra);
}

void ZUserCallerImpl::officeFileSetting(const QString &fileGuid, int specifyStartPage, int startPage)
{
    queueFor<CmdImpl::ProgramFile::OfficeSetting>(fileGuid, specifyStartPage != 0, startPage);
}

void ZUserCallerImpl::changeRenderRect(const QList<st_RectChangeStru> &changes)
{
    queue<CmdImpl::ProgramFile::ChangeRenderRect>(changes);
}

void ZUserCallerImpl::playProgram(const QString &programGuid)
{
    queueFor<CmdImpl::Program::PlayPause>(programGuid, true, zusercallerimplprogram::correctionClock());
}

void ZUserCallerImpl::pauseProgram(const QString &programGuid)
{
    queueFor<CmdImpl::Program::PlayPause>(programGuid, false, zusercallerimplprogram::correctionClock());
}

void ZUserCallerImpl::stopProgram(const QString &programGuid)
{
    queueFor<CmdImpl::Program::Stop>(programGuid, zusercallerimplprogram::correctionClock());
}

void ZUserCallerImpl::groupSeek(const QString &programGuid, qint64 position)
{
    auto *program = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(programGuid));
    if (program)
        queue<CmdImpl::Program::GroupSeek>(program->isOutput(), position);
}

void ZUserCallerImpl::addMonitor(const QString &ignored, const st_MonitorInfoStru &record)
{
    Q_UNUSED(ignored)
    queue<CmdImpl::Monitor::AddMonitor>(ZSafeObjectRegistry::createGuid(), record, false);
}

void ZUserCallerImpl::addScreen(const QString &ignored, const st_MonitorInfoStru &record)
{
    Q_UNUSED(ignored)
    queue<CmdImpl::Monitor::AddScreen>(ZSafeObjectRegistry::createGuid(), record);
}

void ZUserCallerImpl::modifyMonitor(const QString &monitorGuid, const st_MonitorInfoStru &record)
{
    queueFor<CmdImpl::Monitor::Modify>(monitorGuid, record);
}

void ZUserCallerImpl::removeMonitor(const QString &monitorGuid)
{
    queueFor<CmdImpl::Monitor::Remove>(monitorGuid);
}

void ZUserCallerImpl::updateScreenLayer(const QStringList &screenGuids)
{
    queue<CmdImpl::Monitor::UpdateScreenLayer>(screenGuids);
}

void ZUserCallerImpl::setMute(bool mute)
{
    queue<CmdImpl::GlobalCtrl::SetMute>(mute);
}

void ZUserCallerImpl::setVolume(int volume)
{
    queue<CmdImpl::GlobalCtrl::SetVolume>(volume);
}

void ZUserCallerImpl::setWorkMode(int realMode, int force)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetWorkMode(realMode != 0, force != 0)));
}

void ZUserCallerImpl::sysSetting(const QVariantMap &values)
{
    queue<CmdImpl::GlobalCtrl::SysSetting>(values);
}
