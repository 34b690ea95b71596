#include "actions/commands/cmdbatchproducedpreplans.h"

#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileclone.h"
#include "actions/commands/cmdreplacefilew.h"
#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/common/znetpointer.h"
#include "model/media/st_preplanmediastru.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogfilecorereplacer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediatypes.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
constexpr int PreplanType = MT_PrePlan;
constexpr int OpenFailed = 3;

QVariant batchClock()
{
    return QVariant(qint64(ZShowEngine::correctClock(2)));
}

// The media's record name before its last dot, or unique among the library's pre-plans.
QString preplanNameFor(ZMediaItemBase *media, ZMediaGroup *group)
{
    QString name = media->info().name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.left(dot);
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(PreplanType)) {
        if (item->info().name == name)
            return uniquePrePlanName((group->groupType() & 0x08) == 0, group->isKVGroup(), QString());
    }
    return name;
}

// Puts the media where the template marks: replaces the template file, or adds (or clones) it at
// the monitor's area in the current program.
void place(const QString &templateGuid, ZMediaItemBase *media, const QString &newGuid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZSafeObject *target = registry->find(templateGuid);
    if (dynamic_cast<ZProgramFileItemBase *>(target)) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new ReplaceFileW(QStringList{templateGuid}, media->guid(), {{templateGuid, newGuid}}, false, false)));
        return;
    }
    auto *monitor = dynamic_cast<ZMonitorItem *>(target);
    if (!monitor || !(ZMediaManager::typeFlags(media->mediaType()) & 0x40))
        return;
    const PointRect destination = monitor->getInfo().position;
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    if (!program)
        return;
    for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
        if (file->mediaItem() == media && file->playState() != OpenFailed) {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new ProgramFile::Clone(newGuid, file->guid(), media->guid(),
                                                                          destination, QStringLiteral("invalid"), true,
                                                                          QStringLiteral("invalid"))));
            return;
        }
    }
    if (ZProgramLayerItem *layer = program->getCurrentLayer())
        ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new ProgramFile::Add(newGuid, media->guid(), layer->guid(), destination, 0, false)));
}
} // namespace

BatchProducedPreplans::BatchProducedPreplans(const QStringList &preplanGuids, const QStringList &mediaGuids,
                                             const QString &templateGuid, const QString &groupGuid)
    : m_preplanGuids(preplanGuids), m_mediaGuids(mediaGuids), m_template(templateGuid),
      m_group(ZCMD::ZObjectRef<ZMediaGroup>::fromGuid(groupGuid))
{
    for (int i = 0; i < m_mediaGuids.size(); ++i)
        m_fileGuids << ZSafeObjectRegistry::createGuid();
    writeFields(*this);
}

BatchProducedPreplans::BatchProducedPreplans(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BatchProducedPreplans::handOn(ZPrePlanMediaItem *made, ZMediaGroup *group)
{
    // Made inside this step, the pre-plan's own command went nowhere: the hosts this batch
    // reached get it whole (they run it once their batch has ended)
    if (!made || !group)
        return;
    ZDataPack record;
    record.setName(QStringLiteral("PrePlan"));
    made->preplanRecord()->pack(record);
    const ZCMD::ZCommandPtr add(new Preplan::AddPreplanEx(group->guid(), record, group->indexOfChild(made)));
    ZCMD::ZCommandManager::instance()->forwardCommand(add);
}

void BatchProducedPreplans::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::BatchProducedPreplans));
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZSafeObject *templateObject = registry->find(m_template);
    if (!dynamic_cast<ZProgramFileItemBase *>(templateObject) && !dynamic_cast<ZMonitorItem *>(templateObject))
        return;
    ZMediaGroup *group = m_group;
    if (!group)
        return;
    ZMsgEngine *messages = ZMsgEngine::instance();
    zmsg::post<ZMsg::BatchPreplansBegin>(nullptr, group, false);

    ZStageManager *stages = ZStageManager::instance();
    ZProgramItem *current = ZProgramManager::instance()->currentProgram();
    const int state = current ? current->getCoreState() : -1;
    if (state == 8 || state == 9 || state == 13) {
        ZStageItem *preedit = stages->findStage(ZStageIds::PreeditStage);
        if (preedit && preedit->mainProgram())
            ZProgFileCoreReplacer::batchPackReplace(preedit->mainProgram());
        const qint64 pauseClock = point.waitClock(5000, 1137, batchClock);
        if (ZStageItem *stage = stages->currentStage())
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new GlobalCtrl::PlayPause(stage->guid(), false, pauseClock)));
    }
    point.advance(1146);
    if ((current = ZProgramManager::instance()->currentProgram()))
        ZReadyWait::syncRequestOnMain(ZReadyWait::FilesNotPlaying, QStringList{current->guid()}, 5000);
    point.wait(5000, 1153);

    QString target = m_template;
    for (const QString &mediaGuid : qAsConst(m_mediaGuids)) {
        auto *media = dynamic_cast<ZMediaItemBase *>(registry->find(mediaGuid));
        if (!media)
            continue;
        // A batch stops when its GUIDs run out
        if (m_fileGuids.isEmpty())
            break;
        const QString newGuid = m_fileGuids.takeFirst();
        place(target, media, newGuid);
        if (!registry->contains(newGuid))
            break;
        target = newGuid;
        if (!isDirectExecution())
            continue;
        group = m_group;
        if (!group || m_preplanGuids.isEmpty())
            break;
        const int kind = (group->groupType() & 0x08) ? 0 : (group->groupType() & 0x100) ? 1 : 2;
        ZPrePlanMediaItem *made =
            createPrePlanFromStage(stages->currentStage(), preplanNameFor(media, group), group, kind,
                                   ZMediaManager::instance()->kvPictureOption(), 0, m_preplanGuids.takeFirst());
        handOn(made, group);
    }
    zmsg::post<ZMsg::BatchPreplansEnd>(nullptr, false);
}

} // namespace UserCommand
} // namespace CmdImpl
