// Stage and pre-plan operations of the user-operation layer, and the pre-plan task queue.
#include "actions/user/zusercallerimpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>

#include "actions/commands/cmdaddpreplanex.h"
#include "actions/commands/cmdaddpreplanremote.h"
#include "actions/commands/cmdbatchproducedpreplans.h"
#include "actions/commands/cmdclearstage.h"
#include "actions/commands/cmdcurrenttimecodepreplanchange.h"
#include "actions/commands/cmdmodifypreplanattr.h"
#include "actions/commands/cmdopenpreplan.h"
#include "actions/commands/cmdpreeditoutput.h"
#include "actions/commands/cmdpreplanseek.h"
#include "actions/commands/cmdupdatepreplan.h"
#include "actions/commands/cmdusercopyoutputtopreedit.h"
#include "model/media/st_preplanmediastru.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "actions/commands/zguidmaps.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zuseroperationqueue.h"
#include "model/media/zmediatypes.h"

namespace zusercallerimplpreplan {
Q_LOGGING_CATEGORY(taskLog, "Zorvane")
constexpr int PreplanType = MT_PrePlan;

QString translated(const char *text)
{
    return QCoreApplication::translate("ZUserCallerImpl", text);
}

bool isPreeditStage(const QString &stageGuid)
{
    return ZUserCallerImpl::sideStages(false).contains(stageGuid);
}

ZStageItem *stageOf(const QString &guid)
{
    return dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

ZPrePlanMediaItem *preplanOf(const QString &guid)
{
    return dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

// OpenPreplan of the pre-plan's stored programs under the new GUID.
QSharedPointer<CmdImpl::UserCommand::OpenPreplan> openCommand(const QString &preplanGuid, const QString &newGuid,
                                                              const QString &stageGuid, int transition)
{
    QMap<QString, QString> map;
    CmdImpl::UserCommand::fillPreplanGuidMap(preplanGuid, map);
    return QSharedPointer<CmdImpl::UserCommand::OpenPreplan>::create(preplanGuid, newGuid, map, stageGuid, transition);
}
} // namespace zusercallerimplpreplan

using namespace zuseroperation;

void ZUserCallerImpl::copyOutputToPreedit(int ignored)
{
    Q_UNUSED(ignored)
    using namespace zusercallerimplpreplan;
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked"))) {
        ZTipDlg::information(nullptr, translated("添加文件"), translated("编辑区已被锁定，请解除锁定后操作!"),
                             ZFrameDialog::Ok);
        return;
    }
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    QMap<QString, QString> map;
    CmdImpl::UserCommand::fillOutputGuidMap(map);
    queue<CmdImpl::UserCommand::CopyOutputToPreedit>(map);
}

void ZUserCallerImpl::preeditOutput()
{
    QStringList fresh;
    if (ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::PreeditStage)) {
        for (int i = stage->programList().size(); i > 0; --i)
            fresh << ZSafeObjectRegistry::createGuid();
    }
    QMap<QString, QString> map;
    CmdImpl::UserCommand::fillPreeditGuidMap(fresh, map);
    queue<CmdImpl::UserCommand::PreeditOutput>(fresh, map);
}

void ZUserCallerImpl::clearStage(const QString &stageGuid, int ignored)
{
    Q_UNUSED(ignored)
    if (registered(stageGuid))
        queue<CmdImpl::Canvas::ClearStage>(stageGuid, false);
}

void ZUserCallerImpl::openPreplan(const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                                  int invokeType)
{
    using namespace zusercallerimplpreplan;
    if (isPreeditStage(stageGuid))
        transition = 0;
    auto command = openCommand(preplanGuid, ZSafeObjectRegistry::createGuid(), stageGuid, transition);
    if (invokeType >= 0)
        command->setInvokeType(invokeType);
    IHostLink *network = hostLink();
    if (localOnly && network->isValid() && network->role() == 1)
        command->setFlags(0);
    appendPreplanTask(command);
}

void ZUserCallerImpl::openTimeCodePreplan(const QString &preplanGuid, const QString &newGuid, const QString &stageGuid,
                                          int transition)
{
    appendPreplanTask(zusercallerimplpreplan::openCommand(preplanGuid, newGuid, stageGuid, transition));
    queue<CmdImpl::TimeCodeCommand::CurrentTimeCodePreplanChange>(preplanGuid);
}

void ZUserCallerImpl::capturePreplanFromStage(const QString &preplanGuid, const QString &stageGuid, int createType)
{
    using namespace zusercallerimplpreplan;
    ZPrePlanMediaItem *preplan = preplanOf(preplanGuid);
    ZStageItem *stage = stageOf(stageGuid);
    if (!preplan || !stage)
        return;
    ZDataPack root;
    root.setName(QStringLiteral("Programs"));
    const ZDataPack merged = stageProgramPack(stage, preplan->name(), preplanGuid, preplan->dataType(), createType);
    if (merged.isValid())
        root.appendChild(merged);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::UpdatePrePlan(preplanGuid, createType, root)));
}

void ZUserCallerImpl::addPreplanFromStage(const QString &stageGuid, const QString &name, const QString &groupGuid,
                                          int dataType, int createType, int invokeType)
{
    using namespace zusercallerimplpreplan;
    ZStageItem *stage = stageOf(stageGuid);
    if (!stage || !registered(groupGuid))
        return;
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = name;
    record.dataType = dataType;
    record.createType = createType;
    record.invokeType = invokeType;
    const ZDataPack merged = stageProgramPack(stage, name, record.resourceid, dataType, createType);
    if (merged.isValid())
        record.programs.appendChild(merged);
    ZDataPack pack;
    pack.setName(QStringLiteral("PrePlan"));
    record.pack(pack);
    const int count = ZMediaManager::instance()->itemsOfTypes(PreplanType).size();
    queue<CmdImpl::Preplan::AddPreplanEx>(groupGuid, pack, count + 1);
}

void ZUserCallerImpl::addPreplanRemote(const QStringList &sourceGuids, const QString &referenceGuid)
{
    ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
    if (!group)
        return;
    QStringList fresh;
    for (int i = sourceGuids.size(); i > 0; --i)
        fresh << ZSafeObjectRegistry::createGuid();
    queue<CmdImpl::UserCommand::BatchProducedPreplans>(fresh, sourceGuids, referenceGuid, group->guid());
    queue<CmdImpl::Preplan::AddPreplanRemote>(fresh);
}

void ZUserCallerImpl::preplanSeek(const QString &preplanGuid, qint64 position)
{
    queueFor<CmdImpl::Preplan::PreplanSeek>(preplanGuid, position);
}

void ZUserCallerImpl::modifyPreplanAttr(const QString &preplanGuid, const QString &name,
                                        const QList<st_ProgramFileInfoStru> &records, int invokeType)
{
    if (zusercallerimplpreplan::preplanOf(preplanGuid))
        queue<CmdImpl::Preplan::ModifyPrePlanAttr>(preplanGuid, name, records, invokeType);
}

void ZUserCallerImpl::appendPreplanTask(const QSharedPointer<ZCMD::ZCommandBase> &task)
{
    m_pendingTasks.append(task);
    handleTask();
}

void ZUserCallerImpl::handleTask()
{
    qCDebug(zusercallerimplpreplan::taskLog, "VK >> HandleTask");
    if (!ZSwitchDetector::instance()->canSwitch() || m_runningTask || m_pendingTasks.isEmpty())
        return;
    const QSharedPointer<ZCMD::ZCommandBase> task = m_pendingTasks.last();
    m_pendingTasks.clear();
    m_runningTask = task;
    // Queued as postCommand queues, with the end check after the command ran
    ZCMD::pendingCommands().append(task);
    QPointer<ZUserCallerImpl> self(this);
    ZCMD::postToMainThread([self, task] {
        ZCMD::pendingCommands().removeOne(task);
        ZCMD::executeCommand(task);
        if (self)
            self->preplanTaskRan(task);
    });
    qCDebug(zusercallerimplpreplan::taskLog, "VK >> HandleTask.Left:%d", int(m_pendingTasks.size()));
}

void ZUserCallerImpl::preplanTaskRan(const QSharedPointer<ZCMD::ZCommandBase> &task)
{
    // A refused or failed opening starts no switch, so no end of a switch would free the queue
    if (m_runningTask != task || ZSwitchDetector::instance()->switchType() != ZSwitchDetector::NoSwitch)
        return;
    m_runningTask.reset();
    emit preplanTaskEnded();
    handleTask();
}

void ZUserCallerImpl::switchTypeChanged(int type)
{
    if (type != ZSwitchDetector::NoSwitch)
        return;
    const bool ran = !m_runningTask.isNull();
    m_runningTask.reset();
    if (ran)
        emit preplanTaskEnded();
    handleTask();
}

void ZUserCallerImpl::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::ProjectClosed) {
        m_pendingTasks.clear();
        return;
    }
    if (const auto done = zmsg::read<ZMsg::TransferFileDone>(event)) {
        if (std::get<2>(*done))
            renewArrivedFiles(std::get<1>(*done));
        return;
    }
    if (const auto change = zmsg::read<ZMsg::ConnectionChanged>(event)) {
        if (std::get<2>(*change))
            hostConnected(std::get<0>(*change));
        return;
    }
    QObject::customEvent(event);
}
