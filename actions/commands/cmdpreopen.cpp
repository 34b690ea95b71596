#include "actions/commands/cmdpreopen.h"

#include <QLoggingCategory>
#include <utility>

#include "platform/zconfig/zconfiger.h"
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
    : m_preplan(preplan), m_guidMap(guidMap), m_cloneGuid(cloneGuid), m_stage(stage)
{
    const PreplanPlace place = PreplanPlace::of(preplan);
    m_name = place.name;
    m_groupIndex = place.groupIndex;
    m_itemIndex = place.itemIndex;
    // Built here, both must still be there (the field list's precondition); a received pack runs
    // without them (its result is null)
    writeFields(*this);
}

PreOpen::PreOpen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    ZConfiger *config = ZConfiger::instance();
    const int role = config->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    if (role & (0x08 | 0x10)) {
        // This host's library may bear other GUIDs than the sender's
        const int mode = config->getConfigInt(QStringLiteral("PrePlanSysnMode"));
        if (mode == 0)
            m_preplan = preplanAtPlace(m_groupIndex, m_itemIndex);
        else if (mode == 1)
            m_preplan = preplanNamed(m_name);
        else
            m_preplan = nullptr;
    }
}

void PreOpen::redo()
{
    qCDebug(preOpenLog, "?redo@PreOpen@Preplan@CmdImpl@@UEAAXXZ");
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    setResult(QVariant::fromValue<ZPrePlanMediaItem *>(nullptr));
    ZPrePlanMediaItem *preplan = m_preplan;
    ZStageItem *stage = m_stage;
    // From here on the command names the pre-plan it opened, none while it opened nothing
    m_preplan = nullptr;
    if (!preplan || !stage || !registry->isAlive(preplan) || !registry->isAlive(stage))
        return;
    if (!switchMayStart() || !preplan->tryLockForWrite())
        return;
    ZPrePlanMediaItem *locked = preplan;
    if (!m_cloneGuid.isEmpty() && !m_guidMap.contains(preplan->guid()))
        m_guidMap.insert(preplan->guid(), m_cloneGuid);
    if (!preplan->inHiddenGroup()) {
        preplan = preplan->cloneInto(m_guidMap, nullptr);
        if (!preplan) {
            locked->unlock();
            return;
        }
    }
    m_preplan = preplan;
    setResult(QVariant::fromValue<ZPrePlanMediaItem *>(preplan));
    ZPreplanInvoker *invoker = ZPreplanInvoker::instance();
    // Held until the cut of this switch ends
    invoker->holdSwitchLock(preplan, locked);
    zmsg::post<ZMsg::PreplanSwitchBegin>(nullptr, std::make_pair(preplan, stage), false);
    invoker->preOpen(preplan, stage);
}

void PreOpen::undo()
{
    qCDebug(preOpenLog, "?undo@PreOpen@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
