#include "actions/commands/cmdopenpreplan.h"

#include <QPointer>

#include "actions/commands/cmdclearstage.h"
#include "actions/commands/cmdpreopen.h"
#include "actions/commands/cmdpushout.h"
#include "actions/commands/cmdsetmute.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "actions/commands/zguidmaps.h"
#include "base/core/zmessages.h"
#include "base/common/znetpointer.h"
#include "actions/commands/zpreplanlookup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace UserCommand {

OpenPreplan::OpenPreplan(const QString &preplanGuid, const QString &instanceGuid,
                         const QMap<QString, QString> &guidMap, const QString &stageGuid, int playMode)
    : m_preplan(preplanGuid), m_instance(instanceGuid), m_guidMap(guidMap), m_stage(stageGuid), m_playMode(playMode)
{
    const Preplan::PreplanPlace place =
        Preplan::PreplanPlace::of(dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(preplanGuid)));
    m_name = place.name;
    m_groupIndex = place.groupIndex;
    m_itemIndex = place.itemIndex;
    writeFields(*this);
}

void OpenPreplan::setInvokeType(int type)
{
    m_invokeType = type;
    writeArg(InvokeTypeArg, m_invokeType);
}

OpenPreplan::OpenPreplan(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    ZConfiger *config = ZConfiger::instance();
    if (!(config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) & 0x08))
        return;
    // A slave's library may bear other GUIDs than the sender's
    const int mode = config->getConfigInt(QStringLiteral("PrePlanSysnMode"));
    if (mode == 0) {
        bool groupFound = false;
        ZPrePlanMediaItem *found = Preplan::preplanAtPlace(m_groupIndex, m_itemIndex, &groupFound);
        if (groupFound)
            m_preplan = found ? found->guid() : nullGuid();
    } else if (mode == 1) {
        ZPrePlanMediaItem *found = Preplan::preplanNamed(m_name);
        m_preplan = found ? found->guid() : nullGuid();
    }
}

void OpenPreplan::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::OpenPreplan));
    point.advance(103);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (!registry->contains(m_preplan) || !registry->contains(m_stage))
        return;
    auto *stage = dynamic_cast<ZStageItem *>(registry->find(m_stage));
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(m_preplan));
    if (!stage || !preplan || !registry->isAlive(preplan) || !preplan->tryLockForWrite())
        return;
    point.advance(115);
    const bool emptyStage = stage->programList().isEmpty();
    point.advance(140);
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")) && isRealStageObject(stage)) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new Canvas::ClearStage(m_stage, false)));
        GlobalCtrl::SetMute::restoreAfterBlack();
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        zmsg::post<ZMsg::BlackSwitchBegin>(nullptr, false, false);
        zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, false, false);
    }
    preplan->unlock();

    fillPreplanGuidMap(m_preplan, m_guidMap);
    const QMap<QString, QString> agreed = agreeGuidMap(point, 8000, 180, m_guidMap);
    for (auto it = agreed.constBegin(); it != agreed.constEnd(); ++it)
        m_guidMap.insert(it.key(), it.value());
    point.advance(190);

    // Objects are looked up again after every wait
    preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(m_preplan));
    stage = dynamic_cast<ZStageItem *>(registry->find(m_stage));
    ZPrePlanMediaItem *opened = nullptr;
    if (preplan && stage) {
        auto preOpen = QSharedPointer<Preplan::PreOpen>::create(preplan, m_instance, m_guidMap, stage);
        if (emptyStage)
            preOpen->setFlags(0);
        opened = ZCMD::executeCommand(preOpen).value<ZPrePlanMediaItem *>();
    }
    const QPointer<ZPrePlanMediaItem> openedLive(opened);
    point.wait(20000, 195);
    if (!openedLive || !registry->isAlive(openedLive.data())) {
        zmsg::post<ZMsg::PreplanSwitchEnd>(nullptr, false);
        return;
    }
    if (m_invokeType >= 0) {
        for (ZProgramItem *program : openedLive->programs(false))
            program->setInvokeType(m_invokeType);
    }
    const QString openedGuid = openedLive->guid();
    ZReadyWait::syncRequestOnMain(ZReadyWait::PreplansLoaded, QStringList{openedGuid}, 10000);

    const int playMode = m_playMode;
    const QString stageGuid = m_stage;
    const QVariant agreedStart = point.wait(20000, 218, [playMode, stageGuid]() {
        auto *shown = dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(stageGuid));
        const bool play = playMode == 2 ? (shown && shown->playState() == 0) : playMode == 1;
        return QVariant(QVariantList{QVariant(qint64(ZShowEngine::correctClock(2))), QVariant(play)});
    });
    const QVariantList start = agreedStart.toList();
    const qint64 time = start.value(0).toLongLong();
    const bool play = start.value(1).toBool();
    opened = dynamic_cast<ZPrePlanMediaItem *>(registry->find(openedGuid));
    auto pushOut = QSharedPointer<Preplan::PushOut>::create(opened, play, time);
    pushOut->setFlags(0);
    ZCMD::executeCommand(pushOut);
    if ((opened = dynamic_cast<ZPrePlanMediaItem *>(registry->find(openedGuid))))
        setResult(QVariant::fromValue(opened->programs(false)));
}

} // namespace UserCommand
} // namespace CmdImpl
