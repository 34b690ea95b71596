#include "actions/commands/cmdpreopen.h"

#include <QLoggingCategory>
#include <utility>

#include "base/core/zcommandpacks.h"
#include "zconfiger.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "actions/commands/zpreplanlookup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/rects/zrendercutcontroller.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/stage/zstageitem.h"
#include "model/show/zswitchdetector.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(preOpenLog, "Zorvane")

// Loading a project is no switch on the outputs: the load itself opens the default pre-plans.
bool switchMayStart()
{
    ZSwitchDetector *detector = ZSwitchDetector::instance();
    if (!detector || detector->canSwitch())
        return true;
    ZRenderCutController *cuts = ZRenderCutController::instance();
    return detector->switchType() == ZSwitchDetector::ProjectLoading && !(cuts && cuts->isCutting());
}
} // namespace

PreOpen::PreOpen(ZPrePlanMediaItem *preplan, const QString &cloneGuid, const QMap<QString, QString> &guidMap,
                 ZStageItem *stage)
    : m_guidMap(guidMap), m_cloneGuid(cloneGuid)
{
    const PreplanPlace place = PreplanPlace::of(preplan);
    m_name = place.name;
    m_groupIndex = place.groupIndex;
    m_itemIndex = place.itemIndex;
    writeObjectArg(0, preplan);
    writeArg(1, m_cloneGuid);
    ZCMD::writeStringMap(pack(), 2, m_guidMap);
    writeObjectArg(3, stage);
    writeArg(4, m_name);
    writeArg(5, m_groupIndex);
    writeArg(6, m_itemIndex);
    addObjectPrecondition(0, m_preplan);
    addObjectPrecondition(3, m_stage);
}

PreOpen::PreOpen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_cloneGuid);
    m_guidMap = ZCMD::readStringMap(pack, 2);
    readArg(4, m_name);
    readArg(5, m_groupIndex);
    readArg(6, m_itemIndex);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    m_stage = dynamic_cast<ZStageItem *>(registry->find(readArg(3).toString()));
    ZConfiger *config = ZConfiger::instance();
    const int role = config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    if (role & (0x08 | 0x10)) {
        // This host's library may bear other GUIDs than the sender's
        const int mode = config->getConfigInt(QStringLiteral("PrePlanSysnMode"));
        if (mode == 0)
            m_preplan = preplanAtPlace(m_groupIndex, m_itemIndex);
        else if (mode == 1)
            m_preplan = preplanNamed(m_name);
        return;
    }
    m_preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(readArg(0).toString()));
}

void PreOpen::redo()
{
    qCDebug(preOpenLog, "?redo@PreOpen@Preplan@CmdImpl@@UEAAXXZ");
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    setResult(QVariant::fromValue<ZPrePlanMediaItem *>(nullptr));
    if (!m_preplan || !m_stage || !registry->isAlive(m_preplan) || !registry->isAlive(m_stage)) {
        m_preplan = nullptr;
        return;
    }
    if (!switchMayStart() || !m_preplan->tryLockForWrite()) {
        m_preplan = nullptr;
        return;
    }
    ZPrePlanMediaItem *locked = m_preplan;
    if (!m_cloneGuid.isEmpty() && !m_guidMap.contains(m_preplan->guid()))
        m_guidMap.insert(m_preplan->guid(), m_cloneGuid);
    if (!m_preplan->inHiddenGroup()) {
        ZPrePlanMediaItem *clone = m_preplan->cloneInto(m_guidMap, nullptr);
        if (!clone) {
            locked->unlock();
            m_preplan = nullptr;
            return;
        }
        m_preplan = clone;
    }
    setResult(QVariant::fromValue<ZPrePlanMediaItem *>(m_preplan));
    ZPreplanInvoker *invoker = ZPreplanInvoker::instance();
    // Held until the cut of this switch ends
    invoker->holdSwitchLock(m_preplan, locked);
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(m_preplan, m_stage), false);
    invoker->preOpen(m_preplan, m_stage);
}

void PreOpen::undo()
{
    qCDebug(preOpenLog, "?undo@PreOpen@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
